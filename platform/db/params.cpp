/*
 * Keeps named parameters in statement order and looks them up without regard to case. Each Param
 * has its own allocation, so a pointer from find survives later additions, but not a rebuild or an
 * assignment, which replace the objects.
 */
#include "platform/db/params.h"
#include "platform/db/error.h"

namespace korva::db {

Params::Params(std::initializer_list<std::pair<QString, Value>> values)
{
    for (const auto& [name, value] : values)
        set(name, value);
}

Params::Params(const Params& o)
{
    list_.reserve(o.list_.size());
    for (const auto& p : o.list_)
        list_.push_back(std::make_unique<Param>(*p));
}

Params& Params::operator=(const Params& o)
{
    if (this != &o) {
        // The copy is complete before list_ is replaced, so a failed allocation leaves the old
        // list intact.
        std::vector<std::unique_ptr<Param>> copy;
        copy.reserve(o.list_.size());
        for (const auto& p : o.list_)
            copy.push_back(std::make_unique<Param>(*p));
        list_ = std::move(copy);
    }
    return *this;
}

Param* Params::find(const QString& name) const
{
    for (const auto& p : list_)
        if (p->name().compare(name, Qt::CaseInsensitive) == 0)
            return p.get();
    return nullptr;
}

Param& Params::byName(const QString& name) const
{
    if (Param* p = find(name))
        return *p;
    throw DbError(QStringLiteral("Parameter '%1' not found").arg(name));
}

// Does not look for an existing name; set does, and find returns the first match.
Param& Params::add(const QString& name, const Value& v)
{
    list_.push_back(std::make_unique<Param>(name));
    list_.back()->setValue(v);
    return *list_.back();
}

void Params::set(const QString& name, const Value& v)
{
    if (Param* p = find(name))
        p->setValue(v);
    else
        add(name, v);
}

void Params::rebuild(const QStringList& names)
{
    std::vector<std::unique_ptr<Param>> next;
    next.reserve(names.size());
    for (const QString& n : names) {
        auto p = std::make_unique<Param>(n);
        // find still searches the old list here, so list_ is replaced only after the loop; names
        // no longer listed lose their values.
        if (Param* old = find(n))
            p->setValue(old->value());
        next.push_back(std::move(p));
    }
    list_ = std::move(next);
}

} // namespace korva::db
