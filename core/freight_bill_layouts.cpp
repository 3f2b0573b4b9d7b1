/*
 * Places the values of one freight bill on a pre-printed form by fixed line and column. Row reads
 * and formats the fields, sender() and recipient() choose between the bill's own address fields
 * and a rural property, and the two print functions send the texts to the device. The data set
 * must already stand on the wanted row and the device on the wanted page. A missing field or a
 * text that is no number throws half-way, and what was printed up to then stays with the device.
 */
#include "core/freight_bill_layouts.h"
#include <QDate>
#include <QDateTime>
#include <cmath>
#include <stdexcept>

namespace korva::freight {

namespace {

// An empty string counts as null, so it formats as zero and makes textOr take its fallback.
bool isNullish(const QVariant& v)
{
    return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

double number(const QVariant& v)
{
    // Null and empty give 0, but other text that does not parse throws. Parsing expects a point as
    // the decimal sign, so "1,5" fails.
    if (isNullish(v))
        return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        throw std::runtime_error("'" + v.toString().toStdString() + "' is not a valid floating point value");
    return d;
}

// Rounds half away from zero at the given decimals, as the print format does.
QString fixed(double d, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // The small nudge makes up for binary fractions: 1.005 * 100 is held as 100.49999999999999 and
    // would round to 100, but with 1e-9 added it reaches 101 and prints 1.01. Negative values are
    // nudged the other way, so they mirror positive ones.
    double r = std::round(d * scale + (d >= 0 ? 1e-9 : -1e-9)) / scale;
    // Negative zero compares equal to 0, so -0.001 at two decimals is caught here and loses its
    // sign.
    if (r == 0)
        r = 0;   // no "-0.00"
    return QString::number(r, 'f', decimals);
}

// Reads the current row's fields; a missing field is an error.
class Row {
public:
    // Keeps a reference, so the data set must outlive the Row, and values come from whatever row
    // is current at the time of the call.
    Row(const FreightDataSet& ds, QChar sep) : ds_(ds), sep_(sep) {}
    QVariant v(const QString& name) const
    {
        if (!ds_.hasField(name))
            throw std::runtime_error("Field '" + name.toStdString() + "' not found");
        return ds_.value(name);
    }
    QString text(const QString& name) const { return textOf(v(name), sep_); }
    QString num(const QString& name, int decimals) const { return formatFixed(v(name), decimals, sep_); }
    QString zeros(const QString& name) const { return formatZeros(v(name), 6); }
    // The first field's text, or the second's when the first is null.
    QString textOr(const QString& name, const QString& fallback) const
    {
        const QVariant a = v(name);
        return isNullish(a) ? textOf(v(fallback), sep_) : textOf(a, sep_);
    }
    // Rounds to the nearest whole number, so flags held as doubles or numeric text can be compared
    // with ==; null gives 0.
    int integer(const QString& name) const { return int(std::lround(number(v(name)))); }

private:
    const FreightDataSet& ds_;
    QChar sep_;
};

// Filled by position in the braces below, so the order of the members matters.
struct Party {
    QString address, city, state, taxNumber, registration;
};

Party sender(const Row& r, const RuralPropertyLookup& rural)
{
    // A null flag reads as 0 and takes the bill's own fields; the lookup is called for the value 1
    // alone.
    if (r.integer(QStringLiteral("PROPRIEDADE_RURAL_REMETENTE")) != 1)
        return {r.text(QStringLiteral("END_REMETENTE")), r.text(QStringLiteral("CID_REMETENTE")),
                r.text(QStringLiteral("UF_REMETENTE")), r.text(QStringLiteral("CPF_CNPJ_REMETENTE")),
                r.text(QStringLiteral("RG_INSC_REMETENTE"))};
    const RuralProperty p = rural(r.v(QStringLiteral("ID_PROPRIEDADE_REMETENTE")));
    // The property's name takes the place of the address line, and the other four values are
    // replaced as well.
    return {p.name, p.city, p.state, p.taxNumber, p.registration};
}

// Also reports the rural case, because printColmenta shifts a column for it.
Party recipient(const Row& r, const RuralPropertyLookup& rural, bool* isRural)
{
    *isRural = r.integer(QStringLiteral("PROPRIEDADE_RURAL_DESTINATARIO")) == 1;
    // Address, city and state fall back one by one, so a bill with just the city filled in prints
    // that city beside the address and state of the second set.
    if (!*isRural)
        return {r.textOr(QStringLiteral("ENDERECO_DESTINATARIO"), QStringLiteral("END_DESTIN")),
                r.textOr(QStringLiteral("CIDADE_DESTINATARIO"), QStringLiteral("CID_DESTIN")),
                r.textOr(QStringLiteral("UF_DESTINATARIO"), QStringLiteral("UF_DESTIN")),
                r.text(QStringLiteral("CPF_CNPJ_DESTINATARIO")), r.text(QStringLiteral("RG_INSC_DESTINATARIO"))};
    const RuralProperty p = rural(r.v(QStringLiteral("ID_PROPRIEDADE_DESTINATARIO")));
    // Unlike the sender, a rural recipient keeps the address, city and state written on the bill,
    // and the property fills those that are empty. Tax number and registration come from the
    // property in any case.
    auto own = [&](const char* name, const QString& fallback) {
        const QString t = r.text(QString::fromLatin1(name));
        return t.isEmpty() ? fallback : t;
    };
    return {own("ENDERECO_DESTINATARIO", p.name), own("CIDADE_DESTINATARIO", p.city), own("UF_DESTINATARIO", p.state),
            p.taxNumber, p.registration};
}

} // namespace

QString formatFixed(const QVariant& v, int decimals, QChar sep)
{
    // 1234.5 with two decimals and a comma gives "1234,50"; no thousands separator is put in. The
    // number text has a point at this stage whatever the locale, so the replacement finds it.
    QString s = fixed(number(v), decimals);
    return s.replace(QLatin1Char('.'), sep);
}

QString formatZeros(const QVariant& v, int digits)
{
    const double d = number(v);
    const qlonglong n = std::llround(d);
    // The digits are padded without the sign, which goes in front afterwards: -42 with 6 digits
    // gives "-000042". Null gives "000000", and a number with more digits than asked for is not
    // cut.
    const QString body = QString::number(std::llabs(n)).rightJustified(digits, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + body : body;
}

QString textOf(const QVariant& v, QChar sep)
{
    if (isNullish(v))
        return {};
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A date-time at midnight is taken as a plain date and prints no hour.
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        // Fifteen significant digits hide binary noise, so 0.1 + 0.2 prints as 0.3 and whole
        // values carry no decimals. From 1e15 on the text turns to exponent form.
        QString s = QString::number(v.toDouble(), 'g', 15);
        return s.replace(QLatin1Char('.'), sep);
    }
    default:
        return v.toString();
    }
}

QString removeLineBreaks(QString text)
{
    // A CR LF pair becomes two blanks, so the length of the text does not change.
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

int colmentaPaymentColumn(const QString& collectionKind, const QVariant& whoPays)
{
    // Null counts as 0. With "AV" the result is 24 for zero and 30 otherwise; with another kind,
    // an empty one included, it is 50 or 57.
    const bool paidByOther = std::lround(number(whoPays)) != 0;
    if (collectionKind != QLatin1String("AV"))
        return paidByOther ? 57 : 50;
    return paidByOther ? 30 : 24;
}

void printColmenta(TextPrinterDevice& p, const FreightDataSet& bill, const RuralPropertyLookup& rural,
                   const QString& collectionKind, QChar sep)
{
    const Row r(bill, sep);
    // L places a text left-aligned and R right-aligned, both with an empty font name. Lines and
    // columns refer to the pre-printed form, so moving one value means checking its neighbours.
    auto L = [&](int line, int col, const QString& t) { p.print(line, col, t, false, QString()); };
    auto R = [&](int line, int col, const QString& t) { p.print(line, col, t, true, QString()); };

    L(2, 120, r.text(QStringLiteral("CODIGO_NATUREZA_OPERACAO")));
    L(3, 120, r.zeros(QStringLiteral("NUMERO_CTRC")));
    L(4, 120, r.text(QStringLiteral("DATA_EMISSAO")));

    const Party s = sender(r, rural);
    L(8, 12, r.text(QStringLiteral("NOME_REMETENTE")));
    L(9, 12, s.address);
    L(10, 12, s.city);
    L(10, 60, s.state);
    L(11, 41, s.taxNumber);
    L(11, 12, s.registration);

    bool rec = false;
    const Party d = recipient(r, rural, &rec);
    L(8, 81, r.text(QStringLiteral("NOME_DESTINATARIO")));
    L(9, 81, d.address);
    L(10, 81, d.city);
    L(10, 130, d.state);
    L(11, 110, d.taxNumber);
    // The registration of a rural recipient starts one column further left.
    L(11, rec ? 80 : 81, d.registration);

    L(13, 12, r.text(QStringLiteral("NOME_CONSIGNATARIO")));
    L(14, 12, r.text(QStringLiteral("ENDERECO_CONSIGNATARIO")));
    L(15, 12, r.text(QStringLiteral("CIDADE_CONSIGNATARIO")));
    L(15, 60, r.text(QStringLiteral("UF_CONSIGNATARIO")));

    L(17, colmentaPaymentColumn(collectionKind, r.v(QStringLiteral("QUEMPAGA"))), QStringLiteral("X"));

    R(20, 11, r.num(QStringLiteral("PESO_FRETE"), 2));
    R(20, 29, r.num(QStringLiteral("VALOR_SUBTOTAL"), 2));
    // The two zeros are fixed text, not read from the bill.
    R(20, 43, QStringLiteral("0,00"));
    R(20, 56, QStringLiteral("0,00"));
    R(20, 66, r.num(QStringLiteral("VALOR_DESPESAS"), 2));
    R(20, 76, r.num(QStringLiteral("VALOR_OUTROS"), 2));
    R(20, 94, r.num(QStringLiteral("VALOR_TOTAL"), 2));
    R(20, 110, r.num(QStringLiteral("BASE_CALCULO"), 2));
    R(20, 119, r.num(QStringLiteral("ALIQUOTA"), 1));
    R(20, 132, r.num(QStringLiteral("VALOR_ICMS"), 2));

    L(23, 3, r.text(QStringLiteral("DESCRICAO_NATUREZA")).left(kColmentaDescriptionWidth));
    L(23, 25, r.num(QStringLiteral("QTDE_VOLUMES"), 0));
    L(23, 37, r.text(QStringLiteral("ESPECIE")));
    R(23, 63, r.num(QStringLiteral("PESO_FATURA"), 2));
    R(23, 84, r.num(QStringLiteral("TOTAL_FATURA"), 2));
    L(25, 3, r.zeros(QStringLiteral("NOTA_SAIDA_TRANSPORTADA")));
    // Trimming comes first, so breaks at either end vanish and those inside the text become
    // blanks.
    L(28, 6, removeLineBreaks(r.text(QStringLiteral("OBSERVACAO")).trimmed()));
}

void printMoratel(TextPrinterDevice& p, const FreightDataSet& bill, const RuralPropertyLookup& rural, QChar sep)
{
    const Row r(bill, sep);
    const QString normal = QStringLiteral("normal");
    const QString condensed = QStringLiteral("condensed17");
    // This layout names a font for each text; "condensed17" goes to the description, the remarks
    // and some of the amounts.
    auto L = [&](int line, int col, const QString& t, const QString& f) { p.print(line, col, t, false, f); };
    auto R = [&](int line, int col, const QString& t, const QString& f) { p.print(line, col, t, true, f); };

    L(6, 86, r.text(QStringLiteral("CODIGO_NATUREZA_OPERACAO")), normal);
    const QString date = r.text(QStringLiteral("DATA_EMISSAO"));
    // Cuts the parts out of dd/MM/yyyy: "05/03/2024" gives "05", "03" and "2024". A time after the
    // date does no harm, and a null date prints three empty texts.
    L(8, 83, date.mid(0, 2), normal);
    L(8, 90, date.mid(3, 2), normal);
    L(8, 97, date.mid(6, 4), normal);

    const Party s = sender(r, rural);
    L(10, 11, r.text(QStringLiteral("NOME_REMETENTE")), normal);
    L(12, 11, s.address, normal);
    L(13, 11, s.city, normal);
    L(13, 76, s.state, normal);
    L(14, 11, s.taxNumber, normal);
    L(15, 11, s.registration, normal);

    // recipient() writes through the pointer, so the variable is needed although this layout uses
    // one registration column for both cases.
    bool rec = false;
    const Party d = recipient(r, rural, &rec);
    L(17, 11, r.text(QStringLiteral("NOME_DESTINATARIO")), normal);
    L(19, 11, d.address, normal);
    L(20, 11, d.city, normal);
    L(20, 76, d.state, normal);
    L(21, 11, d.taxNumber, normal);
    L(22, 11, d.registration, normal);

    // Column 24 when QUEMPAGA rounds to something other than zero, 12 when it is zero or null; the
    // collection kind plays no part here.
    L(24, std::lround(number(r.v(QStringLiteral("QUEMPAGA")))) != 0 ? 24 : 12, QStringLiteral("X"), normal);
    // Taken from the bill's own fields and not from d.city, so a rural property's city does not
    // appear here.
    L(24, 63, r.textOr(QStringLiteral("CIDADE_DESTINATARIO"), QStringLiteral("CID_DESTIN")), normal);

    L(28, 1, r.text(QStringLiteral("DESCRICAO_NATUREZA")).left(kMoratelDescriptionWidth), condensed);
    L(28, 29, r.num(QStringLiteral("QTDE_VOLUMES"), 0), normal);
    L(28, 42, r.text(QStringLiteral("ESPECIE")), normal);
    R(28, 71, r.num(QStringLiteral("PESO_FATURA"), 2), normal);
    R(28, 83, r.text(QStringLiteral("M3_LITROS")), normal);
    L(28, 86, r.zeros(QStringLiteral("NOTA_SAIDA_TRANSPORTADA")), normal);
    R(28, 130, r.num(QStringLiteral("TOTAL_FATURA"), 2), normal);

    R(32, 16, r.num(QStringLiteral("PESO_FRETE"), 2), condensed);
    R(32, 35, r.num(QStringLiteral("VALOR_SUBTOTAL"), 2), normal);
    R(32, 47, r.num(QStringLiteral("VALOR_SEC_CAT"), 2), condensed);
    R(32, 58, r.num(QStringLiteral("VALOR_DESPESAS"), 2), condensed);
    R(32, 67, r.num(QStringLiteral("VALOR_PEDAGIO"), 2), condensed);
    R(32, 76, r.num(QStringLiteral("VALOR_OUTROS"), 2), condensed);
    R(32, 94, r.num(QStringLiteral("VALOR_TOTAL"), 2), normal);
    R(32, 110, r.num(QStringLiteral("BASE_CALCULO"), 2), normal);
    R(32, 119, r.num(QStringLiteral("ALIQUOTA"), 1), normal);
    R(32, 130, r.num(QStringLiteral("VALOR_ICMS"), 2), normal);

    L(34, 82, removeLineBreaks(r.text(QStringLiteral("OBSERVACAO")).trimmed()), condensed);

    L(36, 10, r.text(QStringLiteral("RAZAO_SOCIAL_TRANSPORTADORA")), normal);
    L(36, 78, r.text(QStringLiteral("NOME_MOTORISTA")), normal);
    L(37, 10, r.text(QStringLiteral("ENDERECO_TRANSPORTADORA")), normal);
    L(37, 78, r.text(QStringLiteral("CNH_MOTORISTA")), normal);
    L(37, 105, r.text(QStringLiteral("RG_MOTORISTA")), normal);
    L(38, 10, r.text(QStringLiteral("CIDADE_TRANSPORTADORA")), normal);
    L(38, 78, r.text(QStringLiteral("PLACA")), normal);
    L(38, 112, r.text(QStringLiteral("PLACA_CARRETA")), normal);
    L(39, 10, r.text(QStringLiteral("CGC_TRANSPORTADORA")), normal);
    L(39, 47, r.text(QStringLiteral("TELEFONE_TRANSPORTADORA")), normal);
    L(39, 78, r.text(QStringLiteral("CIDADE_PLACA")), normal);
    L(40, 78, r.text(QStringLiteral("FONE_MOTORISTA")), normal);
    L(40, 105, r.text(QStringLiteral("CPF_MOTORISTA")), normal);
}

} // namespace korva::freight
