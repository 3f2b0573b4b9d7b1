#pragma once
#include <QString>
#include <stdexcept>

namespace korva::db {

// Every database failure: the server's message, its SQLSTATE and detail.
class DbError : public std::runtime_error {
public:
    DbError(const QString& message, const QString& sqlState = {}, const QString& detail = {})
        : std::runtime_error(message.toStdString()), message_(message), sqlState_(sqlState), detail_(detail) {}
    const QString& message() const { return message_; }
    const QString& sqlState() const { return sqlState_; }
    const QString& detail() const { return detail_; }

private:
    QString message_, sqlState_, detail_;
};

// A save that found its row changed (or removed) by someone else since it was read. Not a
// server error: it carries no SQLSTATE, and the message form shows its text as it stands.
class RowChangedError : public DbError {
public:
    RowChangedError()
        : DbError(QStringLiteral("Este registro foi alterado por outro usuário depois de aberto. Nada foi gravado: "
                                 "feche a tela, abra o registro novamente e refaça a alteração."))
    {
    }
};

} // namespace korva::db
