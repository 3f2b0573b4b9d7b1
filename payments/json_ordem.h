#pragma once
#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace korva::payments {

// A JSON object written with its members in the order they were added (the acquirer's API
// reads the members in a fixed order; Qt's own object sorts them by name).
class JsonOrdenado {
public:
    JsonOrdenado& texto(const QString& nome, const QString& valor);
    JsonOrdenado& objeto(const QString& nome, const JsonOrdenado& valor);
    JsonOrdenado& lista(const QString& nome, const std::vector<JsonOrdenado>& valores);
    // A member whose value is already JSON text (a number, for instance).
    JsonOrdenado& bruto(const QString& nome, const QByteArray& json);
    bool vazio() const { return membros_.empty(); }
    QByteArray toJson() const;   // compact

private:
    std::vector<std::pair<QString, QByteArray>> membros_;
};

// A JSON string literal of the text (quotes and escapes).
QByteArray jsonString(const QString& s);

} // namespace korva::payments

namespace korva::payments {

// A JSON value read with its object members in the document's order.
struct JsonNo {
    enum Tipo { Nulo, Texto, Numero, Logico, Objeto, Lista } tipo = Nulo;
    QString escalar;                                      // text of a string, number or literal
    std::vector<std::pair<QString, JsonNo>> membros;      // an object's members, in order
    std::vector<JsonNo> itens;                            // an array's elements
};
// Reads a JSON document; throws std::runtime_error when it is not valid JSON.
JsonNo lerJsonOrdenado(const QByteArray& texto);

} // namespace korva::payments
