#pragma once
#include "tests/support/test_db.h"
#include <QString>

namespace korva::test {

// An invoiced manifest (1000) of company 1 with three deliveries:
//   place 40 of client 300: order 2001 (loading order 1) with invoices 501 (gross 10.21) and
//     502 (gross 20.30), items with lots;
//   "C300": order 2002 (loading order 2, no place) with invoice 503;
//   "C301": order 2003 (loading order 3) with invoice 504 and a cancelled invoice 505.
// The company's monitoring parameters point at url (set by setServiceUrl).
class TripTest : public DbTest {
protected:
    void SetUp() override;
    void setServiceUrl(const QString& url);
    QString scalar(const QString& sql) const { return adminScalar(sql); }
};

// The rows of the trip fixture (also used by the tab's tests).
void seedTrip(const TempDatabase& db);

} // namespace korva::test
