// The detail's showing: places of the header and seal controls, the order grid's column
// order, the date picker and the view mode of a preset manifest.
#include "tests/manifests/manifest_fixture.h"
#include "platform/ui/guard.h"
#include <QApplication>
#include <QDateTime>

namespace korva::test {
using manifests::TF_Romaneio_Detalhe;

namespace {

std::vector<std::pair<QString, int>> tops(TF_Romaneio_Detalhe* d)
{
    std::vector<std::pair<QString, int>> out;
    for (QWidget* w : std::initializer_list<QWidget*>{d->LabelSeloFiscal, d->LabelSerie, d->LabelEmbarcacao, d->LabelRegiao,
                                                      d->LabelObservacoes, d->LabelObservacoesNota, d->DBEditSeloNumero,
                                                      d->DBEditSeloDigito, d->DBEditSeloSerie, d->DBEditEmbarcacao,
                                                      d->DBEdit7, d->DBText8, d->DBMemo1, d->DBMemo2, d->GBExpedicao})
        out.emplace_back(w->objectName() + w->metaObject()->className(), w->y());
    return out;
}

std::vector<std::pair<QString, int>> shifted(std::vector<std::pair<QString, int>> v, int dy)
{
    for (auto& p : v)
        p.second += dy;
    return v;
}

QStringList columnOrder(TF_Romaneio_Detalhe* d)
{
    QStringList out;
    for (int i = 0; i < d->grdCarga->columnCount(); ++i)
        out << d->grdCarga->column(i).caption;
    return out;
}

} // namespace

// Without the fiscal seal the controls below it stand 22 pixels higher at every showing,
// also after "Novo" inside the form, and go back to their places when the form closes;
// hidden departure times let the remittance date and the cancellation box move left.
TEST_F(ManifestTest, ShowingPlacesTheSealBlockAndTheHeaderByTheCompanyParameters)
{
    struct Case {
        int selo, horas, dy, labelX, dateX, groupX, groupY;
    };
    for (const Case c : {Case{0, 0, -22, 204, 356, 509, 28}, Case{1, 1, 0, 250, 402, 590, 29}}) {
        SCOPED_TRACE(c.selo);
        admin(QString("UPDATE korva_ven.parametros SET utiliza_selo_fiscal = %1, hora_saida_faturamento = %2 "
                      "WHERE codigo_empresa = 1").arg(c.selo).arg(c.horas));
        openWorkbench();
        std::vector<std::pair<QString, int>> design;
        TF_Romaneio_Detalhe* detalhe = nullptr;
        withDetail(F->B_Novo, [&](TF_Romaneio_Detalhe* d) {
            detalhe = d;
            d->restaurarTopComponentes();
            design = tops(d);
            d->FormShow();   // a second showing as the form's own "Novo" runs it
            EXPECT_EQ(tops(d), shifted(design, c.dy));
            EXPECT_EQ(d->DBEditSeloNumero->isVisibleTo(d->PanelSelo), c.selo == 1);
            EXPECT_EQ(d->Edt_HoraSaida->isVisibleTo(d->Panel1), c.horas == 1);
            EXPECT_EQ(d->LabelDataRemessa->x(), c.labelX);
            EXPECT_EQ(d->LabelDataRemessa->text(), "Data Saída (Simples Remessa)");
            EXPECT_EQ(d->DBDateEdit3->x(), c.dateX);
            EXPECT_EQ(d->GBX_CancelamentoRomaneio->pos(), QPoint(c.groupX, c.groupY));
            // A close that the user cancels at the unsaved-changes question keeps the form
            // open as it was laid out.
            F->Q_Romaneio->fieldByName("OBSERVACOES").setAsString("CARGA FRIA");
            dialogs->answers.push_back(ui::Cancel);
            ui::CloseAction cancelada = ui::CloseAction::Hide;
            d->FormClose(cancelada);
            EXPECT_EQ(cancelada, ui::CloseAction::None);
            EXPECT_EQ(tops(d), shifted(design, c.dy));
        });
        ASSERT_NE(detalhe, nullptr);
        ui::CloseAction action = ui::CloseAction::Hide;
        detalhe->FormClose(action);
        EXPECT_EQ(tops(detalhe), design);
        F->hide();
        F->free();
        F = nullptr;
    }
}

TEST_F(ManifestTest, SectorTimeAndCityFollowReentregaOnlyWhereTheReceivingTimeMatters)
{
    const int n = addManifest("sequencial_transportadora", "10");
    addOrder(n);
    const QStringList semHorario{"Ordem Embarque", "Romaneio", "Pedido", "Reentrega", "CNPJ", "Fantasia", "Cliente",
                                 "Agente", "Setor Entrega", "Horário Recebimento", "Cidade"};
    const QStringList comHorario{"Ordem Embarque", "Romaneio", "Pedido", "Reentrega", "Setor Entrega",
                                 "Horário Recebimento", "Cidade", "CNPJ", "Fantasia", "Cliente", "Agente"};
    openWorkbench();
    withDetail(F->B_Altera, [&](TF_Romaneio_Detalhe* d) {
        EXPECT_EQ(columnOrder(d), semHorario);
        admin("UPDATE korva_ven.parametros SET obriga_inf_horario_recebimento = 1 WHERE codigo_empresa = 1");
        d->FormShow();
        EXPECT_EQ(columnOrder(d), comHorario);
        admin("UPDATE korva_ven.parametros SET obriga_inf_horario_recebimento = 0 WHERE codigo_empresa = 1");
        d->FormShow();
        EXPECT_EQ(columnOrder(d), semHorario);
        EXPECT_EQ(d->Q_Pedido->recordCount(), 1);
    });
}

// The departure and remittance dates are days: a time typed with them is dropped.
TEST_F(ManifestTest, DepartureAndRemittanceDatesKeepNoTimeOfDay)
{
    openWorkbench();
    withDetail(F->B_Novo, [&](TF_Romaneio_Detalhe* d) {
        d->DBCheckBox1->click();   // export load: the remittance date can be typed
        for (auto [e, column] : {std::pair{d->DBDateEdit2, "DATA_SAIDA"}, std::pair{d->DBDateEdit3, "DATA_REMESSA"}}) {
            SCOPED_TRACE(column);
            ManifestTest::type(e, "10/03/2026 10:30");
            EXPECT_EQ(F->Q_Romaneio->fieldByName(column).asDateTime(), QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
        }
    });
}

TEST_F(ManifestTest, PickingADayKeepsTheCurrentTimeOfDay)
{
    openWorkbench();
    withDetail(F->B_Novo, [&](TF_Romaneio_Detalhe* d) {
        const QDate dia(2026, 3, 9);
        const QTime antes = QTime::currentTime();
        d->DBDateEdit1PropertiesCloseUp(dia);
        const QDateTime data = F->Q_Romaneio->fieldByName("DATA").asDateTime();
        EXPECT_EQ(data.date(), dia);
        EXPECT_GE(data.time().addSecs(1), antes.addMSecs(-antes.msec()));
        EXPECT_LE(data.time(), QTime::currentTime().addSecs(1));
    });
}

// Opened on a preset manifest, the form only lets the first deliverer change and save.
TEST_F(ManifestTest, PresetManifestOpensInViewModeWithOnlyTheFirstDelivererEditable)
{
    const int n = addManifest("sequencial_transportadora, codigo_entregador", "10, 3");
    F = ui::Form::create<manifests::TF_Romaneio>();
    manifests::F_Romaneio = F;
    F->OrigemAcesso = 1;
    F->vCodEmpresa = 1;
    F->vDataRomaneio = today;
    F->vSequencialRomaneio = n;
    F->show();
    QApplication::processEvents();
    ASSERT_EQ(listedNumbers(), QStringList{QString::number(n)});
    withDetail(F->B_Altera, [&](TF_Romaneio_Detalhe* d) {
        for (ui::DBEdit* e : {d->DBDateEdit1, d->DBDateEdit2, d->DBEdit2, d->DBEdit4, d->DBEdit5, d->DBE_Entregador2})
            EXPECT_TRUE(e->isReadOnly()) << e->objectName().toStdString();
        EXPECT_TRUE(d->DBMemo1->isReadOnly() || !d->DBMemo1->isEnabled());
        EXPECT_FALSE(d->radio_transporte->isEnabled());
        EXPECT_FALSE(d->cxDBRGLocalExpedicao->isEnabled());
        EXPECT_FALSE(d->DBCheckBox1->isEnabled());
        EXPECT_FALSE(d->DBEdit6->isReadOnly());
        EXPECT_TRUE(d->DBEdit6->isEnabled());
        EXPECT_TRUE(d->B_Grava->isEnabled());
        EXPECT_TRUE(d->B_Sair->isEnabled());
        EXPECT_TRUE(d->TabSheet1->isEnabled());
        ManifestTest::type(d->DBEdit6, "1");
        d->B_Grava->click();
    });
    EXPECT_EQ(scalar(QString("SELECT codigo_entregador FROM korva_ven.romaneio WHERE sequencial_romaneio = %1").arg(n)), "1");
}

} // namespace korva::test

namespace korva::test {

TEST_F(ManifestTest, EnterLeavesTheNotesWithoutANewLine)
{
    openWorkbench();
    withDetail(F->B_Novo, [&](manifests::TF_Romaneio_Detalhe* d) {
        d->activateWindow();
        d->DBMemo1->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(d->activeControl(), d->DBMemo1);
        d->DBMemo1->setPlainText("CARGA FRIA");
        QChar key = QLatin1Char('\r');
        d->FormKeyPress(key);
        EXPECT_TRUE(key.isNull());
        EXPECT_NE(d->activeControl(), d->DBMemo1);
        EXPECT_EQ(d->DBMemo1->toPlainText(), "CARGA FRIA");
    });
}

} // namespace korva::test

namespace korva::test {

// An invoiced manifest keeps its dates and export box and offers no "Novo"; the truck's
// weighing of the departure days is shown beside the load, red when it does not match.
TEST_F(ManifestTest, InvoicedManifestIsReadOnlyAndTheWeighingPanelFollowsThePlate)
{
    struct Case {
        const char* what;
        bool faturado;
        const char* placa;
        bool pesagem;
    };
    for (const Case c : {Case{"open, weighed", false, "ABC1D23", true}, Case{"invoiced, not weighed", true, "ZZZ9999", false}}) {
        SCOPED_TRACE(c.what);
        const int n = addManifest("sequencial_transportadora, placa_veiculo, uf_placa, data_saida",
                                  QString("10, '%1', 'SC', korva.trunc(korva.sysdate())").arg(c.placa));
        if (c.faturado)
            admin(QString("INSERT INTO korva_mat.nota_saida (codigo_empresa, situacao, sequencial_romaneio) "
                          "VALUES (1, 'I', %1)").arg(n));
        openWorkbench();
        listar(today, today, n);
        ASSERT_EQ(listedNumbers(), QStringList{QString::number(n)});
        withDetail(F->B_Altera, [&](TF_Romaneio_Detalhe* d) {
            for (ui::DBEdit* e : {d->DBDateEdit1, d->DBDateEdit2, d->DBDateEdit3})
                EXPECT_EQ(e->dataReadOnly(), c.faturado) << e->objectName().toStdString();
            EXPECT_EQ(d->DBCheckBox1->dataReadOnly(), c.faturado);
            EXPECT_EQ(d->B_Novo->isEnabled(), !c.faturado);
            // The date picker follows its date: an invoiced manifest keeps its date.
            EXPECT_EQ(d->DBDateEdit1Calendario->isEnabled(), !c.faturado);
            const QDate antes = F->Q_Romaneio->fieldByName("DATA").asDateTime().date();
            d->DBDateEdit1PropertiesCloseUp(antes.addDays(-3));
            EXPECT_EQ(F->Q_Romaneio->fieldByName("DATA").asDateTime().date(), c.faturado ? antes : antes.addDays(-3));
            EXPECT_EQ(d->Panel5->isVisibleTo(d->TabSheet1), c.pesagem);
            if (c.pesagem) {
                // 10,000 kg weighed against an empty load.
                EXPECT_EQ(d->LBL_PesoBalancao->text(), "10.000,00");
                EXPECT_TRUE(d->LBL_PesoBalancao->styleSheet().contains("red"));
            }
        });
        F->hide();
        F->free();
        F = nullptr;
    }
}

TEST_F(ManifestTest, MidnightDepartureTimeIsStoredEmpty)
{
    admin("UPDATE korva_ven.parametros SET hora_saida_faturamento = 1 WHERE codigo_empresa = 1");
    openWorkbench();
    withDetail(F->B_Novo, [&](TF_Romaneio_Detalhe* d) {
        ASSERT_TRUE(d->Edt_HoraSaida->isVisibleTo(d->Panel1));
        d->Edt_HoraSaida->setTime(QTime(7, 30));
        EXPECT_EQ(F->Q_Romaneio->fieldByName("HORARIO_SAIDA").asDateTime().time(), QTime(7, 30));
        d->Edt_HoraSaida->setTime(QTime(0, 0));
        EXPECT_TRUE(F->Q_Romaneio->fieldByName("HORARIO_SAIDA").isNull());
    });
}

} // namespace korva::test

namespace korva::test {

TEST_F(ManifestTest, TransshipmentBoxWithChildrenFollowsAlteraTransbordo)
{
    const int n = addManifest("sequencial_transportadora, possui_romaneio_transbordo", "10, 1");
    const int filho = addManifest("sequencial_transportadora, transbordo_carga, sequencial_romaneio_mestre",
                                  QString("10, 1, %1").arg(n));
    const int sozinho = addManifest("sequencial_transportadora", "10");
    openWorkbench();
    auto boxEnabled = [&](int numero) {
        listar(today, today, numero);
        bool enabled = false;
        withDetail(F->B_Altera, [&](TF_Romaneio_Detalhe* d) { enabled = d->chk_Transbordo->isEnabled(); });
        return enabled;
    };
    EXPECT_FALSE(boxEnabled(n));
    EXPECT_TRUE(boxEnabled(sozinho));
    admin(QString("INSERT INTO korva_mat.nota_saida (codigo_empresa, situacao, sequencial_romaneio) VALUES (1, 'I', %1)")
              .arg(filho));
    EXPECT_TRUE(boxEnabled(n));
}

} // namespace korva::test

namespace korva::test {

// The vessel edit and the remittance date and time are typed only for export loads; the
// vessel edit is white while it can be typed in, and the time looks like the date beside it.
TEST_F(ManifestTest, ExportBoxEnablesAndColoursTheRemittanceFields)
{
    admin("UPDATE korva_ven.parametros SET hora_saida_faturamento = 1 WHERE codigo_empresa = 1");
    openWorkbench();
    withDetail(F->B_Novo, [&](TF_Romaneio_Detalhe* d) {
        auto base = [](QWidget* w) { return w->palette().color(QPalette::Active, QPalette::Base); };
        for (bool exportacao : {false, true}) {
            SCOPED_TRACE(exportacao);
            if (d->DBCheckBox1->isChecked() != exportacao)
                d->DBCheckBox1->click();
            ASSERT_EQ(F->Q_Romaneio->fieldByName("EXPORTACAO").asInteger(), exportacao ? 1 : 0);
            for (QWidget* w : std::initializer_list<QWidget*>{d->DBDateEdit3, d->DBEditEmbarcacao, d->Edt_HoraSaidaSimples})
                EXPECT_EQ(w->isEnabled(), exportacao) << w->objectName().toStdString();
            EXPECT_EQ(base(d->DBEditEmbarcacao) == QColor(Qt::white), exportacao);
            EXPECT_EQ(base(d->Edt_HoraSaidaSimples), base(d->DBDateEdit3));
        }
    });
}

// A transport kind or dispatch place the row does not hold shows no item ticked, also
// after a manifest that held one.
TEST_F(ManifestTest, RadioBoxesShowNoItemForAnEmptyValue)
{
    const int cheio = addManifest("sequencial_transportadora, tipo_transporte, local_expedicao", "10, 'TE', 'A'");
    const int vazio = addManifest("sequencial_transportadora, tipo_transporte, local_expedicao", "10, NULL, NULL");
    openWorkbench();
    auto ticked = [](manifests::FieldRadio* r) {
        QStringList out;
        for (QRadioButton* b : r->findChildren<QRadioButton*>())
            if (b->isChecked())
                out << b->objectName();
        return out;
    };
    listar(today, today, cheio);
    withDetail(F->B_Altera, [&](TF_Romaneio_Detalhe* d) {
        EXPECT_EQ(ticked(d->radio_transporte), QStringList{"radio_transporte_TE"});
        EXPECT_EQ(ticked(d->cxDBRGLocalExpedicao), QStringList{"cxDBRGLocalExpedicao_A"});
    });
    listar(today, today, vazio);
    withDetail(F->B_Altera, [&](TF_Romaneio_Detalhe* d) {
        EXPECT_TRUE(ticked(d->radio_transporte).isEmpty());
        EXPECT_TRUE(ticked(d->cxDBRGLocalExpedicao).isEmpty());
    });
}

} // namespace korva::test
