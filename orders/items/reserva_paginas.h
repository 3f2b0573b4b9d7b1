#pragma once
// The box dialog's pages: the first screenful of free boxes at once, the rest in one read after
// the last box shown (as the grid scrolls, or before a whole-list action).
#include "platform/db/query.h"

namespace korva::orders::items {

class PaginasCaixas : public db::PageSource {
public:
    static constexpr int kPrimeiraPagina = 200;
    explicit PaginasCaixas(int primeira = kPrimeiraPagina) : primeira_(primeira) {}
    int pageCount() const override { return 2; }
    void setPage(db::Query& q, int page, bool all) override;

private:
    int primeira_;
};

} // namespace korva::orders::items
