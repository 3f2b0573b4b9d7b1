/*
 * Writes and reads JSON while keeping members in sequence. On the writing side, each JsonOrdenado
 * call turns its value into JSON text at once and appends it, and toJson only joins the pieces. On
 * the reading side, lerJsonOrdenado runs a recursive reader that moves one position forward
 * through the bytes and builds a tree of JsonNo. Both sides leave string escaping to Qt, and the
 * reader reports bad input by exception.
 */
#include "payments/json_ordem.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

namespace korva::payments {

QByteArray jsonString(const QString& s)
{
    // Qt writes a document only around an array or object, so the text goes in as a one-element
    // array and the brackets are cut off: ["a\"b"] becomes "a\"b" with its quotes.
    const QByteArray a = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    return a.mid(1, a.size() - 2);
}

JsonOrdenado& JsonOrdenado::texto(const QString& nome, const QString& valor)
{
    // A repeated name is not replaced: both members are written.
    membros_.emplace_back(nome, jsonString(valor));
    return *this;
}

JsonOrdenado& JsonOrdenado::objeto(const QString& nome, const JsonOrdenado& valor)
{
    // The nested object is serialized now, so later additions to valor do not show up here.
    membros_.emplace_back(nome, valor.toJson());
    return *this;
}

JsonOrdenado& JsonOrdenado::lista(const QString& nome, const std::vector<JsonOrdenado>& valores)
{
    QByteArray a = "[";
    for (size_t i = 0; i < valores.size(); ++i)
        a += (i ? "," : "") + valores[i].toJson();
    membros_.emplace_back(nome, a + "]");
    return *this;
}

JsonOrdenado& JsonOrdenado::bruto(const QString& nome, const QByteArray& json)
{
    // The bytes are inserted unchecked; text that is not one valid JSON value would spoil the
    // whole document.
    membros_.emplace_back(nome, json);
    return *this;
}

QByteArray JsonOrdenado::toJson() const
{
    QByteArray out = "{";
    for (size_t i = 0; i < membros_.size(); ++i)
        out += (i ? "," : "") + jsonString(membros_[i].first) + ":" + membros_[i].second;
    return out + "}";
}

} // namespace korva::payments

#include <QJsonValue>
#include <stdexcept>

namespace korva::payments {

namespace {

class Leitor {
public:
    explicit Leitor(const QByteArray& t) : t_(t) {}
    JsonNo documento()
    {
        JsonNo n = valor(0);
        espacos();
        // Only whitespace may follow the top value, so {} {} is refused.
        if (p_ != t_.size())
            falha();
        return n;
    }

private:
    [[noreturn]] void falha() const { throw std::runtime_error("invalid json"); }
    void espacos()
    {
        while (p_ < t_.size() && (t_[p_] == ' ' || t_[p_] == '\t' || t_[p_] == '\n' || t_[p_] == '\r'))
            ++p_;
    }
    // The '\0' at the end matches none of the expected characters, so truncated input ends in
    // falha instead of a read past the buffer.
    char atual() const { return p_ < t_.size() ? t_[p_] : '\0'; }
    QString texto()
    {
        const qsizetype inicio = p_++;
        // A backslash takes the next byte with it, so \" does not close the string. The jump may
        // pass the end, hence the >= test below.
        while (p_ < t_.size() && t_[p_] != '"')
            p_ += t_[p_] == '\\' ? 2 : 1;
        if (p_ >= t_.size())
            falha();
        ++p_;
        const QJsonDocument d = QJsonDocument::fromJson("[" + t_.mid(inicio, p_ - inicio) + "]");
        if (!d.isArray())
            falha();
        return d.array().first().toString();
    }
    JsonNo valor(int profundidade)
    {
        // Bounds the recursion: a scalar inside 64 nested arrays is read, inside 65 it is refused.
        if (profundidade > 64)
            falha();
        espacos();
        JsonNo n;
        const char c = atual();
        if (c == '{') {
            n.tipo = JsonNo::Objeto;
            ++p_;
            espacos();
            if (atual() == '}') {
                ++p_;
                return n;
            }
            for (;;) {
                espacos();
                // Reached again after each comma, so {"a":1,} fails here.
                if (atual() != '"')
                    falha();
                QString nome = texto();
                espacos();
                if (atual() != ':')
                    falha();
                ++p_;
                n.membros.emplace_back(std::move(nome), valor(profundidade + 1));
                espacos();
                if (atual() == ',') {
                    ++p_;
                    continue;
                }
                if (atual() != '}')
                    falha();
                ++p_;
                return n;
            }
        }
        if (c == '[') {
            n.tipo = JsonNo::Lista;
            ++p_;
            espacos();
            if (atual() == ']') {
                ++p_;
                return n;
            }
            for (;;) {
                // After a trailing comma, as in [1,], valor meets ']', collects an empty token and
                // fails.
                n.itens.push_back(valor(profundidade + 1));
                espacos();
                if (atual() == ',') {
                    ++p_;
                    continue;
                }
                if (atual() != ']')
                    falha();
                ++p_;
                return n;
            }
        }
        if (c == '"') {
            n.tipo = JsonNo::Texto;
            n.escalar = texto();
            return n;
        }
        const qsizetype inicio = p_;
        // Takes the longest run of characters that numbers, true, false and null can hold; the
        // token is judged as a whole afterwards.
        while (p_ < t_.size() && QByteArrayView("+-.eE0123456789truefalsn").contains(t_[p_]))
            ++p_;
        const QByteArray token = t_.mid(inicio, p_ - inicio);
        if (token == "true" || token == "false") {
            n.tipo = JsonNo::Logico;
        } else if (token == "null") {
            n.tipo = JsonNo::Nulo;
        } else {
            bool ok = false;
            token.toDouble(&ok);
            if (!ok)
                falha();
            n.tipo = JsonNo::Numero;
        }
        // The source spelling is kept, so 1.50 stays "1.50" and is not rounded through a double;
        // null leaves escalar empty.
        if (n.tipo != JsonNo::Nulo)
            n.escalar = QString::fromLatin1(token);
        return n;
    }

    // Borrowed: the caller's bytes must outlive the reader.
    const QByteArray& t_;
    qsizetype p_ = 0;
};

} // namespace

JsonNo lerJsonOrdenado(const QByteArray& texto) { return Leitor(texto).documento(); }

} // namespace korva::payments
