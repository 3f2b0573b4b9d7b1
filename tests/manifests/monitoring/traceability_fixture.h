#pragma once
#include "tests/manifests/monitoring/trip_fixture.h"
#include <memory>

namespace korva::test {

// The trip fixture with traceability: company 1 integrates; client 300 takes part, client
// 301 is its branch (qualifies through the head office, does not take part itself).
//   order 2001 (number 91, client 300): lots 901 and 902 of production table 11, two invoices;
//     table 11 boned lot 951 (quartered from local slaughter record 61, side 1) and lot 952
//     (received from company 9, whose unit's link "UNIDADE_SUL" holds slaughter record 7001, side 2);
//   order 2002 (number 92, client 300): no lots;
//   order 2003 (number 93, client 301): lot 903.
// The second database (`unidade`) is the supplying unit.
class TraceabilityTest : public TripTest {
protected:
    void SetUp() override;
    void TearDown() override;
    void setTraceUrl(const QString& url);
    void useLibrary(const QString& path);
    std::unique_ptr<TempDatabase> unidade;
};

void seedTraceability(const TempDatabase& db);
// The company's traceability settings alone.
void traceSettings(const TempDatabase& db);
void seedSlaughterRecord(const TempDatabase& db, int registro, int empresa, const QString& fazenda, double peso1,
                         double peso2);

} // namespace korva::test
