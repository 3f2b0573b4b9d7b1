/*
 * Builds the order list's filter fields in code, fills them from the database and answers the
 * manifest dialogs' questions from them. The constructor creates the widgets and prepares the SQL;
 * FormCreate then loads the companies, picks one and calls reloadCompany, which opens the
 * parameters and permission rows. The freight check reads that parameters row, so it depends on
 * reloadCompany having run for the company in question. The overdue check borrows the same query's
 * connection and leaves its result in two public fields.
 */
#include "orders/U_DigitacaoPedido.h"
#include "core/overdue_customer.h"
#include "core/shared_routines.h"
#include "platform/abort.h"
#include "platform/ui/dialogs.h"
#include <QFormLayout>

namespace korva::orders {

// Starts as null; the order detail's lista() throws while it is.
TF_DigitacaoPedido* F_DigitacaoPedido = nullptr;

TF_DigitacaoPedido::TF_DigitacaoPedido(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("F_DigitacaoPedido"));
    setWindowTitle(QStringLiteral("Digitação de Pedidos"));
    auto* l = new QFormLayout(this);
    ComboEmpresa = new QComboBox(this);
    ComboEmpresa->setObjectName(QStringLiteral("ComboEmpresa"));
    Data = new QDateEdit(this);
    Data->setObjectName(QStringLiteral("Data"));
    Data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DataFinal = new QDateEdit(this);
    DataFinal->setObjectName(QStringLiteral("DataFinal"));
    DataFinal->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    ComboCampo = new QComboBox(this);
    ComboCampo->setObjectName(QStringLiteral("ComboCampo"));
    // The positions matter: EqpVenda tests index 5 and RegVenda index 6, counted from 0, so a new
    // entry placed before them shifts both.
    ComboCampo->addItems({QStringLiteral("Número Pedido"), QStringLiteral("Categoria"), QStringLiteral("Romaneio"),
                          QStringLiteral("Cliente"), QStringLiteral("CNPJ/CPF Cliente"), QStringLiteral("Equipe de Venda"),
                          QStringLiteral("Região de Venda")});
    Word_Search = new QLineEdit(this);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    l->addRow(QStringLiteral("Empresa"), ComboEmpresa);
    l->addRow(QStringLiteral("Período"), Data);
    l->addRow(QString(), DataFinal);
    l->addRow(ComboCampo, Word_Search);

    Q_Empresa = new db::Query(this);
    Q_Empresa->setObjectName(QStringLiteral("Q_Empresa"));
    Q_Empresa->setSql({QStringLiteral("SELECT E.CODIGO_EMPRESA, E.RAZAO_SOCIAL FROM KORVA_FIS.EMPRESA E"),
                       QStringLiteral(" WHERE KORVA.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1 ORDER BY E.CODIGO_EMPRESA")});
    Q_Parametros = new db::Query(this);
    Q_Parametros->setObjectName(QStringLiteral("Q_Parametros"));
    Q_Parametros->setSql({QStringLiteral("SELECT P.* FROM KORVA_VEN.PARAMETROS P WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA")});
    Q_VerificaPermissao = new db::Query(this);
    Q_VerificaPermissao->setObjectName(QStringLiteral("Q_VerificaPermissao"));
    Q_VerificaPermissao->setSql({QStringLiteral("SELECT VISUALIZAR_PEDIDOS, VISUALIZA_PEDIDOS_USUARIO, ALTERAR_PEDIDOS,"),
                                 QStringLiteral("       ALTERA_PEDIDO_APROVADO, CANCELAR_PEDIDO, VISUALIZAR_REGIOES"),
                                 QStringLiteral("  FROM KORVA_RH.FUNCIONARIO WHERE USERNAME LIKE :USUARIO")});
}

void TF_DigitacaoPedido::FormCreate()
{
    Q_Empresa->open();
    // The company code travels as the item's data, as a double; reloadCompany reads it back from
    // there.
    for (Q_Empresa->first(); !Q_Empresa->eof(); Q_Empresa->next())
        ComboEmpresa->addItem(Q_Empresa->fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString(),
                              Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat());
    // When the company is not among those loaded, findData gives -1, nothing is selected and
    // reloadCompany binds 0.
    ComboEmpresa->setCurrentIndex(ComboEmpresa->findData(core::RetornaEmpresa().toDouble()));
    // Read once, so that both ends of the period fall on the same day even around midnight.
    const QDate hoje = core::RetornaDataServidor().date();
    Data->setDate(hoje);
    DataFinal->setDate(hoje);
    // Has to follow the selection above, because it takes the company from the combo.
    reloadCompany();
}

void TF_DigitacaoPedido::reloadCompany()
{
    // The same query object serves each company in turn: it is closed, given the new code and
    // reopened to fetch that company's row.
    Q_Parametros->close();
    Q_Parametros->paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(ComboEmpresa->currentData().toDouble());
    Q_Parametros->open();
    // A company without a parameters row gets an empty filter, and no field is read from an empty
    // result.
    vFiltro_digitacao_pedido =
        Q_Parametros->isEmpty() ? QString() : Q_Parametros->fieldByName(QStringLiteral("FILTRO_DIGITACAO_PEDIDO")).asString();
    Q_VerificaPermissao->close();
    Q_VerificaPermissao->paramByName(QStringLiteral("USUARIO")).setAsString(core::RetornaUsuario());
    Q_VerificaPermissao->open();
}

QString TF_DigitacaoPedido::EqpVenda() const
{
    // The trimmed text goes out as typed, so a blank field on item 5 gives an empty string, not
    // "0".
    return ComboCampo->currentIndex() == 5 ? Word_Search->text().trimmed() : QStringLiteral("0");
}

QString TF_DigitacaoPedido::RegVenda() const
{
    const QString t = Word_Search->text().trimmed();
    // With item 6 chosen, " 12 " gives "12"; blank text or another item gives "0".
    return ComboCampo->currentIndex() == 6 && !t.isEmpty() ? t : QStringLiteral("0");
}

bool TF_DigitacaoPedido::ValidaTipoFretePedidoRomaneio(double pSequencialRomaneio)
{
    // A company without a parameters row counts as not asking for the check, just like a 0 in the
    // switch.
    if (Q_Parametros->isEmpty() || Q_Parametros->fieldByName(QStringLiteral("VALIDAR_TIPO_FRETE_ROMANEIO")).asFloat() == 0)
        return true;
    db::Query q;
    // The inner query gives one row per modality and the outer one counts them: orders with
    // modalities 1, 1 and 2 give 2. GROUP BY keeps null as a group of its own, so orders without a
    // modality beside orders with one also count as mixed, which COUNT(DISTINCT) would miss. Only
    // orders already stored with this manifest number are seen.
    q.setSql({QStringLiteral("SELECT COUNT(*) FROM (SELECT P.CODIGO_MODALIDADE_FRETE FROM KORVA_VEN.PEDIDO P"),
              QStringLiteral("                       WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"),
              QStringLiteral("                       GROUP BY P.CODIGO_MODALIDADE_FRETE) G")});
    q.paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setAsFloat(pSequencialRomaneio);
    q.open();
    const int grupos = q.field(0).asInteger();
    // A manifest without orders gives 0 and passes, as does one with a single modality.
    if (grupos > 1) {
        ui::message(QStringLiteral("Atenção!\rNão podem ser misturados em um mesmo Romaneio pedidos com Modalidades de "
                                   "Frete diferentes. Verifique!"),
                    QStringLiteral("Atenção"), ui::MsgKind::Warning, {ui::Ok});
        return false;
    }
    return true;
}

bool TF_DigitacaoPedido::validaClienteInadimplenteRomaneio(double codigoCliente, double codigoEmpresa)
{
    const auto titulos = core::overdueTitles(Q_Parametros->database(), {codigoCliente}, codigoEmpresa);
    const auto it = titulos.find(codigoCliente);
    // A client missing from the map is handed on as nullopt, meaning that no overdue title was
    // found.
    const core::OverdueOutcome r = core::decideOverdue(
        it == titulos.end() ? std::nullopt : std::optional<core::OverdueTitle>(it->second), core::overdueCheckDialogs(this));
    // A refusal leaves the user and time of an earlier inclusion in place, so callers may read the
    // two fields only after true.
    if (!r.passes)
        return false;
    // When the outcome names no confirming user, the inclusion is recorded under the current one.
    usuarioInclusaoRomaneio = r.confirmedBy.isEmpty() ? core::RetornaUsuario() : r.confirmedBy;
    dataInclusaoRomaneio = core::RetornaDataServidor();
    return true;
}

} // namespace korva::orders
