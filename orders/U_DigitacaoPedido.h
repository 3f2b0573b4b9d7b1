#pragma once
// The order list as far as the manifest dialogs use it while it stays open behind them:
// its company, period and search field, its parameters and permission rows, and the
// checks of a manifest's freight modality and of a client's overdue debts.
#include "platform/db/query.h"
#include "platform/ui/form.h"
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QLineEdit>

namespace korva::orders {

class TF_DigitacaoPedido : public ui::Form {
    Q_OBJECT
public:
    explicit TF_DigitacaoPedido(QWidget* parent = nullptr);

    void FormCreate() override;

    // The search text for "Equipe de Venda" (item 5), else "0" (every team).
    QString EqpVenda() const;
    // The search text for "Região de Venda" (item 6) when not empty, else "0" (every region).
    QString RegVenda() const;
    // One freight modality per manifest, when the company asks for it.
    bool ValidaTipoFretePedidoRomaneio(double pSequencialRomaneio);
    // A client with overdue debts joins a manifest only with a permitted user's confirmation;
    // on success the user and time of the inclusion are kept for the caller.
    bool validaClienteInadimplenteRomaneio(double codigoCliente, double codigoEmpresa);

    // Reopens the company's parameters (Q_Parametros) and the user's permission row.
    void reloadCompany();

    QString vFiltro_digitacao_pedido;
    QString usuarioInclusaoRomaneio;
    QDateTime dataInclusaoRomaneio;
    QString origem;

    QComboBox* ComboEmpresa;
    QDateEdit* Data;
    QDateEdit* DataFinal;
    QComboBox* ComboCampo;
    QLineEdit* Word_Search;
    db::Query* Q_Empresa;
    db::Query* Q_Parametros;
    db::Query* Q_VerificaPermissao;
};

extern TF_DigitacaoPedido* F_DigitacaoPedido;

} // namespace korva::orders
