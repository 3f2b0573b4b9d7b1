/*
 * Offers one window with two ways of working, chosen from the context the opener fills in before
 * each showing. With orders, the queries of Listas feed the grids and the load; with invoices, two
 * queries feed two ticked grids. The actions are public methods, so they can be called directly as
 * well as by a click, and the wrappers for ticking and counting lead to private helpers that take
 * the query to work on.
 */
#pragma once
// What travels on a transshipment child: its load assembled from orders, or, once the master
// or a child has authorised invoices, those invoices moved with their orders between the
// master and the child.
#include "core/framework/C_Form.h"
#include "manifests/carga/carga_filtro_painel.h"
#include "manifests/carga/carga_listas.h"
#include "manifests/carga/carga_menus.h"
#include "manifests/carga/carga_totais.h"
#include "manifests/transbordo/selecao_transbordo.h"
#include "manifests/transbordo/selecao_transbordo_rules.h"
#include "platform/ui/data_grid.h"
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QSplitter>
#include <QTabWidget>

namespace korva::manifests {

// A forward declaration is enough here, because the class is only held through a QPointer.
class TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado;

class TF_Romaneio_Detalhe_Pedido_Transbordo : public framework::TF_Single_Form {
    Q_OBJECT
public:
    explicit TF_Romaneio_Detalhe_Pedido_Transbordo(QWidget* parent = nullptr);

    void FormCreate() override;
    void FormShow() override;
    void FormDestroy() override;

    // Set by the opener before every showing, followed by preparaJanela().
    transbordo::SelecaoTransbordoContexto contexto;
    // The border icons of the mode the context asks for (system menu and minimise; maximise
    // too for the invoices).
    void preparaJanela();

    // Order mode.
    void b_adicionaClick();
    void b_removeClick();
    void b_executaClick();
    void b_FeriadosClick();
    void B_ItensClick();
    void b_ordemClick();
    void PageControl1Change();
    void PageControl2Change();
    void HabilitaBotoes();
    // Invoice mode.
    void B_AdicionaNovoRomaneioClick();
    void B_RemoveNovoRomaneioClick();
    // The buttons pass 1 to tick every row and 0 to clear them.
    void MarcaNotasFiscaisAutorizadas(int valor) { marca(Q_NotasFiscaisAutorizadas, valor); }
    void MarcaNovoRomaneio(int valor) { marca(Q_NovoRomaneio, valor); }
    void InverteNotasFiscaisAutorizadas() { inverte(Q_NotasFiscaisAutorizadas); }
    void InverteNovoRomaneio() { inverte(Q_NovoRomaneio); }
    int ContaNotasFiscaisAutorizadas() const { return conta(Q_NotasFiscaisAutorizadas); }
    int ContaNovoRomaneio() const { return conta(Q_NovoRomaneio); }

    // The pointers from here on are set during construction and belong to their Qt parents, so
    // none may be deleted by hand. They start without a value, so construction code must create a
    // control before it uses it.
    carga::CargaListas* Listas;
    db::Query* Q_NotasFiscaisAutorizadas;
    db::Query* Q_NovoRomaneio;
    db::Query* Q_VerificaRoteirizacao;
    db::Query* Q_Feriado;
    db::Query* Q_Feriado_Carga;

    QToolButton* B_Itens;
    QToolButton* b_ordem;
    QWidget* Panel6;
    QLabel* dbtRomaneio;
    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QWidget* ts_NotasFiscaisAutorizadas;
    carga::FiltroPainel* GroupBox1;
    QTabWidget* PageControl2;
    QWidget* TabSheet3;
    QWidget* TabSheet4;
    ui::DataGrid* DBGrid1;
    ui::DataGrid* DBGrid4;
    ui::DataGrid* DBGrid3;
    ui::DataGrid* DBGrid2;
    QWidget* Panel4;
    QToolButton* b_adiciona;
    QToolButton* b_remove;
    QGroupBox* GroupBox3;
    carga::TotaisPainel* Totais;
    carga::MenusCarga Menus{};

    QToolButton* B_AdicionaNovoRomaneio;
    QToolButton* B_RemoveNovoRomaneio;
    QSplitter* Splitter1;
    // Declared as the Qt base class, which is what the building code fills by reference; the
    // objects themselves are ui::GroupBox.
    QGroupBox* gb_NotasFiscaisAutorizadas;
    QGroupBox* gb_NovoRomaneio;
    ui::DataGrid* grd_NotasFiscaisAutorizadas;
    ui::DataGrid* grd_NovoRomaneio;

private:
    void constroiPedidos(QVBoxLayout* l);
    void constroiNotas();
    void liga();
    ui::DataGrid* gradePedidos(QWidget* parent, const char* name, db::Query* q, transbordo::Grade grade);
    ui::DataGrid* gradeNotas(QWidget* parent, const char* name, db::Query* q);
    void mostraPedidos();
    void mostraNotas();
    void abreNotas(db::Query* q, qint64 romaneio);
    void move(bool paraFilho);
    bool permiteAlterar(qint64 romaneio, QString* roteirizador);
    void marca(db::Query* q, int valor);
    void inverte(db::Query* q);
    // The new tick is a function of the old one: marking can ignore what it is given, while
    // inverting turns "1" into "0" and back.
    void alteraTicks(db::Query* q, const std::function<QString(const QString&)>& novo);
    int conta(db::Query* q) const;
    void mostraTotais();
    bool abaMontados() const;
    ui::DataGrid* gradeAtiva() const;

    transbordo::Apresentacao apresentacao_;
    // Turns null by itself when the holiday window is destroyed, so test it before each use.
    QPointer<TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado> feriados_;
};

extern TF_Romaneio_Detalhe_Pedido_Transbordo* F_Romaneio_Detalhe_Pedido_Transbordo;

} // namespace korva::manifests
