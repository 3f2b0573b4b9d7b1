/*
 * Rules and text forms of the monitoring integration, kept free of database and screen: each
 * result follows from the arguments, apart from the local time zone used by dataCopia.
 * verificaParametros is the gate before a trip is sent or cancelled, leProtocolo judges a typed
 * protocol, estadoAba turns a status into the tab's state, and the rest shape numbers, dates and
 * messages.
 */
#include "manifests/monitoring/monitoramento_rules.h"
#include <QLocale>
#include <QTimeZone>
#include <cmath>

namespace korva::manifests::monitoring {

QString nomeServico(TServico s)
{
    return s == TServico::ImportarViagem ? QStringLiteral("ImportarViagem") : QStringLiteral("CancelarViagem");
}

std::optional<QString> verificaParametros(const ParametrosMonitoramento& p)
{
    // Returns an engaged optional with an empty text: the caller must stop but has no message to
    // show. Only nullopt means go ahead.
    if (p.utilizaMonitoramento != 1 || p.layoutIntegracao != QLatin1String("R"))
        return QString();
    if (p.url.isEmpty())
        return QStringLiteral("URL do webservice não está parametrizado!");
    if (p.usuario.isEmpty())
        return QStringLiteral("O Usuário do webservice não está parametrizado!");
    if (p.senha.isEmpty())
        return QStringLiteral("A Senha do webservice não está parametrizado!");
    return std::nullopt;
}

// Wraps the running number into one byte: 255 stays 255, 256 becomes 0 and 300 becomes 44.
quint8 sequenciaItem(int numeroCorrido) { return quint8(numeroCorrido % 256); }

QString decimalCopia(const QString& exato)
{
    bool ok = false;
    const double v = exato.trimmed().toDouble(&ok);
    if (!ok || v == 0)
        return QStringLiteral("0");
    // 15 significant digits, written without exponent, trailing zeros dropped.
    const int inteiros = std::abs(v) >= 1 ? int(std::floor(std::log10(std::abs(v)))) + 1 : 0;
    // 1234.5 has 4 integer digits, so it is printed with 11 decimals and trimmed to 1234.5. Below
    // 1 no integer digit counts and 15 decimals are used.
    const int decimais = std::max(0, 15 - inteiros);
    QString s = QString::number(v, 'f', decimais);
    // Zeros are dropped only after a decimal point; without this test 100000000000000, printed
    // with no decimals, would shrink to 1.
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    // A tiny negative such as -1e-20 rounds to zero but keeps its sign.
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

QString dataCopia(const QDateTime& instante)
{
    return instante.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime dataViagem(const QDateTime& valorBanco)
{
    if (!valorBanco.isValid())
        return QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    // Relabels the stored clock time as UTC without converting it: 14:30 stays 14:30.
    return QDateTime(valorBanco.date(), valorBanco.time(), Qt::UTC);
}

QString mensagemRetorno(int id, const QString& mensagem) { return QString::number(id) + QStringLiteral(" - ") + mensagem; }

QString mensagemFalha(const QString& erro) { return QStringLiteral("Falha no envio do XML. Erro: ") + erro; }

QString mensagemNaoRegistrado(int protocolo, const QString& erro)
{
    // The first arg fills both %1 places. The error text goes in last, so a percent sign in it is
    // not taken for a placeholder.
    return QStringLiteral("A viagem foi aceita pelo monitoramento com o protocolo %1, mas não foi registrada no "
                          "romaneio: %2. Registre o protocolo %1 pelo botão \"Marcar Enviado\".")
        .arg(protocolo)
        .arg(erro);
}

QString listaPendente(const QString& lista) { return lista.left(100); }

EstadoAba estadoAba(const QString& status)
{
    // An empty status counts as "P"; any status other than P, C and M takes the last return. The
    // values are positional, so they must follow the field order of EstadoAba.
    const QString s = status.isEmpty() ? QStringLiteral("P") : status;
    if (s == QLatin1String("P"))
        return {true, true, false, true, false, false, QColor(Qt::darkBlue)};
    if (s == QLatin1String("C"))
        return {false, false, false, true, true, false, QColor(Qt::red)};
    if (s == QLatin1String("M"))
        return {false, false, true, true, true, true, QColor(Qt::darkGreen)};
    return {false, false, true, true, true, false, QColor(Qt::darkGreen)};
}

bool exibeAbaMonitoramento(int utilizaMonitoramento, int transbordoCarga, int pedidosSemFaturar)
{
    return utilizaMonitoramento == 1 && transbordoCarga == 0 && pedidosSemFaturar == 0;
}

ProtocoloLido leProtocolo(const QString& texto)
{
    ProtocoloLido r;
    const QString t = texto.trimmed();
    if (t.isEmpty()) {
        r.recusa = ProtocoloRecusado{ProtocoloRecusado::Erro, QStringLiteral("Atenção! É necessário informar o número do protocolo.")};
        return r;
    }
    bool ok = false;
    // Parsed in 64 bits so that 3000000000 is read as a number and gets the too-large refusal
    // below, not the one about non-numeric characters.
    const qlonglong v = t.toLongLong(&ok);
    if (!ok) {
        r.recusa = ProtocoloRecusado{ProtocoloRecusado::Informacao,
                                     QStringLiteral("O número do protocolo deverá conter apenas caracteres numéricos.")};
        return r;
    }
    if (v > 2147483647LL) {
        r.recusa = ProtocoloRecusado{ProtocoloRecusado::Aviso,
                                     QStringLiteral("O número do protocolo não poderá ser maior que o valor 2147483647.")};
        return r;
    }
    r.numero = int(v);
    return r;
}

} // namespace korva::manifests::monitoring
