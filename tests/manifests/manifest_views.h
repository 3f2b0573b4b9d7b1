/*
 * Gathers the controls of two manifest forms into structs of typed pointers, so that tests write
 * L().B_Novo instead of repeating a lookup by name. Each struct takes an open form and resolves
 * its names through control<T> while it is being built. The pointers are borrowed: the structs
 * delete nothing, and a view is of use only while its form lives. The two free functions serve
 * tests that hold a bare widget or dialog: one searches it for a field, the other turns it into a
 * detail view.
 */
#pragma once
// The controls of the manifest list and detail that the tests drive, found by their
// objectName as users and the screens name them.
#include "core/framework/NumEdit.h"
#include "manifests/U_Romaneio.h"
#include "manifests/U_Romaneio_Detalhe.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/data_grid.h"
#include "tests/support/find_control.h"
#include <QDialog>
#include <gtest/gtest.h>
#include <memory>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolButton>

namespace korva::test {

// ManifestTest::L() builds a new one at each call, so each use repeats all the lookups and sees
// the form as it is then.
struct ListaView {
    // Members are initialised in the order of their declaration below, whatever the order written
    // here, so keep the two lists alike. A new pointer needs a line in both: left out here, it
    // would hold an indeterminate value.
    explicit ListaView(manifests::TF_Romaneio* f)
        : form(f),
          Q_Romaneio(control<db::Query>(f, "Q_Romaneio")),
          B_Novo(control<QToolButton>(f, "B_Novo")),
          B_Altera(control<QToolButton>(f, "B_Altera")),
          B_Exclui(control<QToolButton>(f, "B_Exclui")),
          B_Localiza(control<QToolButton>(f, "B_Localiza")),
          B_Legenda(control<QToolButton>(f, "B_Legenda")),
          b_Romaneio(control<QToolButton>(f, "b_Romaneio")),
          grdRomaneio(control<ui::DataGrid>(f, "grdRomaneio")),
          RB_Ativos(control<QRadioButton>(f, "RB_Ativos")),
          RB_Cancelados(control<QRadioButton>(f, "RB_Cancelados")),
          combo_empresas(control<QComboBox>(f, "combo_empresas")),
          NumEdit1(control<framework::TNumEdit>(f, "NumEdit1")),
          DataInicial(control<QDateEdit>(f, "DataInicial")),
          DataFinal(control<QDateEdit>(f, "DataFinal"))
    {
    }
    manifests::TF_Romaneio* form;
    // The list's dataset rather than a widget. Tests move its cursor with locate() before pressing
    // B_Altera, or edit its fields directly.
    db::Query* Q_Romaneio;
    QToolButton *B_Novo, *B_Altera, *B_Exclui, *B_Localiza, *B_Legenda, *b_Romaneio;
    ui::DataGrid* grdRomaneio;
    QRadioButton *RB_Ativos, *RB_Cancelados;
    QComboBox* combo_empresas;
    framework::TNumEdit* NumEdit1;
    QDateEdit *DataInicial, *DataFinal;
};

// Unlike ListaView, the controls are resolved in default member initialisers, so adding one takes
// a single line. The const pointers cannot be reseated, which also rules out assigning one view to
// another; build a new view for another form.
struct DetalheView {
    explicit DetalheView(manifests::TF_Romaneio_Detalhe* f) : form(f) {}
    // Must stay ahead of the pointers below: their initialisers call c(), which reads form, and
    // members are initialised in declaration order. Moved beneath them, it would be read before it
    // had a value.
    manifests::TF_Romaneio_Detalhe* form;
    // Tests also call it directly for controls without a member here, as TabTest::onPage does for
    // a page named at run time.
    template <typename T>
    T* c(const char* name) const { return control<T>(form, name); }

    QToolButton* const B_Grava = c<QToolButton>("B_Grava");
    QToolButton* const B_Novo = c<QToolButton>("B_Novo");
    QToolButton* const B_Sair = c<QToolButton>("B_Sair");
    QFrame* const Panel1 = c<QFrame>("Panel1");
    QFrame* const Panel2 = c<QFrame>("Panel2");
    QFrame* const Panel5 = c<QFrame>("Panel5");
    QLabel* const DBText3 = c<QLabel>("DBText3");
    ui::DBEdit* const DBDateEdit1 = c<ui::DBEdit>("DBDateEdit1");
    QToolButton* const DBDateEdit1Calendario = c<QToolButton>("DBDateEdit1Calendario");
    ui::DBEdit* const DBDateEdit2 = c<ui::DBEdit>("DBDateEdit2");
    ui::DBEdit* const DBDateEdit3 = c<ui::DBEdit>("DBDateEdit3");
    QLabel* const LabelDataRemessa = c<QLabel>("LabelDataRemessa");
    QTimeEdit* const Edt_HoraSaida = c<QTimeEdit>("Edt_HoraSaida");
    QTimeEdit* const Edt_HoraSaidaSimples = c<QTimeEdit>("Edt_HoraSaidaSimples");
    ui::DBCheckBox* const DBCheckBox1 = c<ui::DBCheckBox>("DBCheckBox1");
    ui::DBCheckBox* const DBCheckBox2 = c<ui::DBCheckBox>("DBCheckBox2");
    ui::DBCheckBox* const chk_Transbordo = c<ui::DBCheckBox>("chk_Transbordo");
    QGroupBox* const GBX_CancelamentoRomaneio = c<QGroupBox>("GBX_CancelamentoRomaneio");
    QTabWidget* const PageControl1 = c<QTabWidget>("PageControl1");
    QWidget* const TabSheet1 = c<QWidget>("TabSheet1");
    QWidget* const TabSheet2 = c<QWidget>("TabSheet2");
    ui::DBEdit* const DBEdit2 = c<ui::DBEdit>("DBEdit2");
    ui::DBEdit* const DBText_Transportadora = c<ui::DBEdit>("DBText_Transportadora");
    QGroupBox* const radio_transporte = c<QGroupBox>("radio_transporte");
    ui::DBEdit* const DBEdit4 = c<ui::DBEdit>("DBEdit4");
    ui::DBEdit* const DBText_Veiculo = c<ui::DBEdit>("DBText_Veiculo");
    ui::DBEdit* const DBEdit5 = c<ui::DBEdit>("DBEdit5");
    ui::DBEdit* const DBText_Motorista = c<ui::DBEdit>("DBText_Motorista");
    ui::DBEdit* const DBEdit6 = c<ui::DBEdit>("DBEdit6");
    ui::DBEdit* const DBE_Entregador2 = c<ui::DBEdit>("DBE_Entregador2");
    ui::DBEdit* const DBEdit7 = c<ui::DBEdit>("DBEdit7");
    // The member name and the objectName differ here: the control behind DBText8 is DBText_Regiao.
    ui::DBEdit* const DBText8 = c<ui::DBEdit>("DBText_Regiao");
    ui::DBEdit* const DBEdit9 = c<ui::DBEdit>("DBEdit9");
    ui::DBEdit* const edtPedidoCTe = c<ui::DBEdit>("edtPedidoCTe");
    QWidget* const PanelSelo = c<QWidget>("PanelSelo");
    QLabel* const LabelSeloFiscal = c<QLabel>("LabelSeloFiscal");
    QLabel* const LabelSerie = c<QLabel>("LabelSerie");
    ui::DBEdit* const DBEditSeloNumero = c<ui::DBEdit>("DBEditSeloNumero");
    ui::DBEdit* const DBEditSeloDigito = c<ui::DBEdit>("DBEditSeloDigito");
    ui::DBEdit* const DBEditSeloSerie = c<ui::DBEdit>("DBEditSeloSerie");
    QLabel* const LabelEmbarcacao = c<QLabel>("LabelEmbarcacao");
    ui::DBEdit* const DBEditEmbarcacao = c<ui::DBEdit>("DBEditEmbarcacao");
    QLabel* const LabelRegiao = c<QLabel>("LabelRegiao");
    QLabel* const LabelObservacoes = c<QLabel>("LabelObservacoes");
    QLabel* const LabelObservacoesNota = c<QLabel>("LabelObservacoesNota");
    ui::DBMemo* const DBMemo1 = c<ui::DBMemo>("DBMemo1");
    ui::DBMemo* const DBMemo2 = c<ui::DBMemo>("DBMemo2");
    QGroupBox* const GBExpedicao = c<QGroupBox>("GBExpedicao");
    QGroupBox* const cxDBRGLocalExpedicao = c<QGroupBox>("cxDBRGLocalExpedicao");
    QLabel* const LBL_PesoBalancao = c<QLabel>("LBL_PesoBalancao");
    ui::DataGrid* const grdCarga = c<ui::DataGrid>("grdCarga");
    db::Query* const Q_Pedido = c<db::Query>("Q_Pedido");
    QLabel* const LBL_Bruto = c<QLabel>("LBL_Bruto");
    QLabel* const LBL_Capacidade = c<QLabel>("LBL_Capacidade");
};

// Whether the detail has a field where the manifest's delivery sector is typed (a
// transshipment master needs one).
inline bool sectorFieldShown(QWidget* form)
{
    // The search covers the whole tree below the form, hidden widgets included. The dynamic_cast
    // gives null for widgets that are not data controls, which skips them. Either column will do,
    // the sector's key or its code.
    for (QWidget* w : form->findChildren<QWidget*>())
        if (auto* c = dynamic_cast<ui::DataControl*>(w);
            c && (c->fieldName() == QLatin1String("ID_SETOR_ENTREGA") || c->fieldName() == QLatin1String("CODIGO_SETOR_ENTREGA")))
            return true;
    return false;
}

// The detail a modal handler was given; null (and a failed check) when another form came.
inline std::unique_ptr<DetalheView> detalheShown(QDialog* d)
{
    // The cast gives null for a dialog of another class and for a null d alike.
    auto* form = qobject_cast<manifests::TF_Romaneio_Detalhe*>(d);
    EXPECT_NE(form, nullptr) << "the manifest detail was expected";
    // No view is built on a null form, because its initialisers would look up all their controls
    // in it at once. EXPECT_NE lets the test run on, so the caller has to check the result.
    return form ? std::make_unique<DetalheView>(form) : nullptr;
}

} // namespace korva::test
