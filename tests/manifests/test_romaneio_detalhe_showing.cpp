// The detail's showing: places of the header and seal controls, the order grid's column
// order, the date picker and the view mode of a preset manifest.
#include "tests/manifests/manifest_fixture.h"
#include "platform/ui/guard.h"
#include <QApplication>
#include <QDateTime>

namespace korva::test {

namespace {

// Lets the layouts place what the showing has just shown or hidden.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
    }
}

// Heights in the seal block of the controls below the fiscal seal's row.
std::vector<std::pair<QString, int>> tops(DetalheView* d)
{
    std::vector<std::pair<QString, int>> out;
    for (QWidget* w : std::initializer_list<QWidget*>{d->LabelEmbarcacao, d->LabelRegiao, d->LabelObservacoes,
                                                      d->LabelObservacoesNota, d->DBEditEmbarcacao, d->DBEdit7, d->DBText8,
                                                      d->DBMemo1, d->DBMemo2, d->GBExpedicao})
        out.emplace_back(w->objectName(), w->mapTo(d->PanelSelo, QPoint(0, 0)).y());
    return out;
}

std::vector<std::pair<QString, int>> shifted(std::vector<std::pair<QString, int>> v, int dy)
{
    for (auto& p : v)
        p.second += dy;
    return v;
}

QStringList columnOrder(DetalheView* d)
{
    QStringList out;
    for (int i = 0; i < d->grdCarga->columnCount(); ++i)
        if (d->grdCarga->column(i).visible)
            out << d->grdCarga->column(i).caption;
    return out;
}

} // namespace

// Without the fiscal seal its row of the seal block is hidden and every control below it
// stands higher by the same room, at every showing, also after "Novo" inside the form (which
// shows the form again without closing it); hidden departure times let the remittance date
// and the cancellation box move left into their room.
TEST_F(ManifestTest, ShowingLaysOutTheSealBlockAndTheHeaderByTheCompanyParameters)
{
    struct Placement {
        std::vector<std::pair<QString, int>> below;
        int labelX = 0, dateX = 0, groupX = 0;
    };
    auto placement = [&](int selo, int horas) {
        SCOPED_TRACE(selo);
        admin(QString("UPDATE korva_ven.parametros SET utiliza_selo_fiscal = %1, hora_saida_faturamento = %2 "
                      "WHERE codigo_empresa = 1").arg(selo).arg(horas));
        openWorkbench();
        Placement p;
        withDetail(L().B_Novo, [&](DetalheView* d) {
            settle();
            const auto first = tops(d);
            d->form->FormShow();   // a second showing as the form's own "Novo" runs it
            settle();
            p.below = tops(d);
            EXPECT_EQ(p.below, first);
            EXPECT_EQ(d->DBEditSeloNumero->isVisibleTo(d->PanelSelo), selo == 1);
            EXPECT_EQ(d->LabelSeloFiscal->isVisibleTo(d->PanelSelo), selo == 1);
            EXPECT_EQ(d->Edt_HoraSaida->isVisibleTo(d->Panel1), horas == 1);
            EXPECT_EQ(d->LabelDataRemessa->text(), "Data Saída (Simples Remessa)");
            // The cancellation box stands where the layout puts it when it shows.
            d->GBX_CancelamentoRomaneio->show();
            settle();
            p.labelX = d->LabelDataRemessa->x();
            p.dateX = d->DBDateEdit3->x();
            p.groupX = d->GBX_CancelamentoRomaneio->x();
            d->GBX_CancelamentoRomaneio->hide();
            // A close that the user cancels at the unsaved-changes question keeps the form
            // open as it was laid out.
            L().Q_Romaneio->fieldByName("OBSERVACOES").setAsString("CARGA FRIA");
            dialogs->answers.push_back(ui::Cancel);
            ui::CloseAction cancelada = ui::CloseAction::Hide;
            d->form->FormClose(cancelada);
            EXPECT_EQ(cancelada, ui::CloseAction::None);
            settle();
            EXPECT_EQ(tops(d), p.below);
        });
        F->hide();
        F->free();
        F = nullptr;
        return p;
    };
    const Placement com = placement(1, 1);
    const Placement sem = placement(0, 0);
    ASSERT_FALSE(sem.below.empty());
    const int room = com.below.front().second - sem.below.front().second;
    EXPECT_GT(room, 0);
    EXPECT_EQ(shifted(sem.below, room), com.below);
    EXPECT_LT(sem.labelX, com.labelX);
    EXPECT_LT(sem.dateX, com.dateX);
    EXPECT_LT(sem.groupX, com.groupX);
    EXPECT_EQ(com.dateX - sem.dateX, com.labelX - sem.labelX);
}

TEST_F(ManifestTest, SectorTimeAndCityFollowReentregaOnlyWhereTheReceivingTimeMatters)
{
    const int n = addManifest("sequencial_transportadora", "10");
    addOrder(n);
    const QStringList semHorario{"Remover", "Ordem Embarque", "Romaneio", "Pedido", "Reentrega", "CNPJ", "Fantasia",
                                 "Cliente", "Valor Total", "Agente", "Setor Entrega", "Horário Recebimento", "Cidade"};
    const QStringList comHorario{"Remover", "Ordem Embarque", "Romaneio", "Pedido", "Reentrega", "Setor Entrega",
                                 "Horário Recebimento", "Cidade", "CNPJ", "Fantasia", "Cliente", "Valor Total", "Agente"};
    openWorkbench();
    withDetail(L().B_Altera, [&](DetalheView* d) {
        EXPECT_EQ(columnOrder(d), semHorario);
        admin("UPDATE korva_ven.parametros SET obriga_inf_horario_recebimento = 1 WHERE codigo_empresa = 1");
        d->form->FormShow();
        EXPECT_EQ(columnOrder(d), comHorario);
        admin("UPDATE korva_ven.parametros SET obriga_inf_horario_recebimento = 0 WHERE codigo_empresa = 1");
        d->form->FormShow();
        EXPECT_EQ(columnOrder(d), semHorario);
        EXPECT_EQ(d->Q_Pedido->recordCount(), 1);
        // The loading order's caption and width follow the setting of each showing, also after
        // showings that left the columns as they were.
        const int ordem = d->grdCarga->columnIndex("ORDEM_CARREGAMENTO");
        for (int carregamento : {1, 1, 0, 0, 1}) {
            SCOPED_TRACE(carregamento);
            admin(QString("UPDATE korva.config_korva SET ordem_carregamento_romaneio = %1").arg(carregamento));
            d->form->FormShow();
            QStringList esperadas = semHorario;
            esperadas[1] = carregamento ? "Ordem Carregamento" : "Ordem Embarque";
            EXPECT_EQ(columnOrder(d), esperadas);
            EXPECT_GE(d->grdCarga->horizontalHeader()->sectionSize(ordem), carregamento ? 100 : 70);
            EXPECT_GE(d->grdCarga->horizontalHeader()->sectionSize(ordem),
                      d->grdCarga->horizontalHeader()->sectionSizeHint(ordem)) << "the caption whole";
        }
    });
}

// The departure and remittance dates are days: a time typed with them is dropped.
TEST_F(ManifestTest, DepartureAndRemittanceDatesKeepNoTimeOfDay)
{
    openWorkbench();
    withDetail(L().B_Novo, [&](DetalheView* d) {
        d->DBCheckBox1->click();   // export load: the remittance date can be typed
        for (auto [e, column] : {std::pair{d->DBDateEdit2, "DATA_SAIDA"}, std::pair{d->DBDateEdit3, "DATA_REMESSA"}}) {
            SCOPED_TRACE(column);
            ManifestTest::type(e, "10/03/2026 10:30");
            EXPECT_EQ(L().Q_Romaneio->fieldByName(column).asDateTime(), QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
        }
    });
}

TEST_F(ManifestTest, PickingADayKeepsTheCurrentTimeOfDay)
{
    openWorkbench();
    withDetail(L().B_Novo, [&](DetalheView* d) {
        const QDate dia(2026, 3, 9);
        const QTime antes = QTime::currentTime();
        d->form->DBDateEdit1PropertiesCloseUp(dia);
        const QDateTime data = L().Q_Romaneio->fieldByName("DATA").asDateTime();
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
    F->setPreset({1, today, n});
    F->show();
    QApplication::processEvents();
    ASSERT_EQ(listedNumbers(), QStringList{QString::number(n)});
    withDetail(L().B_Altera, [&](DetalheView* d) {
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

// Enter moves on from the notes (without a new line) and from the orders grid (without
// moving to its next column).
TEST_F(ManifestTest, EnterLeavesTheNotesAndTheOrdersGrid)
{
    const int n = addManifest("sequencial_transportadora", "10");
    addOrder(n);
    openWorkbench();
    listar(today, today, n);
    withDetail(L().B_Altera, [&](DetalheView* d) {
        d->form->activateWindow();
        d->DBMemo1->setPlainText("CARGA FRIA");
        auto within = [&](QWidget* w) {
            QWidget* a = d->form->activeControl();
            return a && (a == w || w->isAncestorOf(a));
        };
        for (QWidget* w : std::initializer_list<QWidget*>{d->DBMemo1, d->grdCarga}) {
            SCOPED_TRACE(w->objectName().toStdString());
            d->PageControl1->setCurrentWidget(w == d->grdCarga ? d->TabSheet2 : d->TabSheet1);
            w->setFocus();
            QApplication::processEvents();
            ASSERT_TRUE(within(w));
            const int coluna = d->grdCarga->currentColumn();
            QChar key = QLatin1Char('\r');
            d->form->FormKeyPress(key);
            EXPECT_TRUE(key.isNull());
            EXPECT_FALSE(within(w));
            EXPECT_EQ(d->grdCarga->currentColumn(), coluna);
        }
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
        withDetail(L().B_Altera, [&](DetalheView* d) {
            for (ui::DBEdit* e : {d->DBDateEdit1, d->DBDateEdit2, d->DBDateEdit3})
                EXPECT_EQ(e->dataReadOnly(), c.faturado) << e->objectName().toStdString();
            EXPECT_EQ(d->DBCheckBox1->dataReadOnly(), c.faturado);
            EXPECT_EQ(d->B_Novo->isEnabled(), !c.faturado);
            // The date picker follows its date: an invoiced manifest keeps its date.
            EXPECT_EQ(d->DBDateEdit1Calendario->isEnabled(), !c.faturado);
            const QDate antes = L().Q_Romaneio->fieldByName("DATA").asDateTime().date();
            d->form->DBDateEdit1PropertiesCloseUp(antes.addDays(-3));
            EXPECT_EQ(L().Q_Romaneio->fieldByName("DATA").asDateTime().date(), c.faturado ? antes : antes.addDays(-3));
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
    withDetail(L().B_Novo, [&](DetalheView* d) {
        ASSERT_TRUE(d->Edt_HoraSaida->isVisibleTo(d->Panel1));
        d->Edt_HoraSaida->setTime(QTime(7, 30));
        EXPECT_EQ(L().Q_Romaneio->fieldByName("HORARIO_SAIDA").asDateTime().time(), QTime(7, 30));
        d->Edt_HoraSaida->setTime(QTime(0, 0));
        EXPECT_TRUE(L().Q_Romaneio->fieldByName("HORARIO_SAIDA").isNull());
    });
}

// A manifest made from an order leaves at the order's issue date and time: the date edit
// shows the whole date, the time edit beside it the time.
TEST_F(ManifestTest, AStoredDepartureTimestampShowsItsDateAndItsTime)
{
    admin("UPDATE korva_ven.parametros SET hora_saida_faturamento = 1 WHERE codigo_empresa = 1");
    addManifest("sequencial_transportadora, data_saida", "10, korva.trunc(localtimestamp) + interval '8 hours'");
    openWorkbench();
    withDetail(L().B_Altera, [&](DetalheView* d) {
        EXPECT_EQ(d->DBDateEdit2->text(), QDate::currentDate().toString("dd/MM/yyyy"));
        EXPECT_EQ(d->Edt_HoraSaida->time(), QTime(8, 0));
        EXPECT_TRUE(L().Q_Romaneio->fieldByName("HORARIO_SAIDA").isNull()) << "showing writes nothing";
        EXPECT_EQ(L().Q_Romaneio->fieldByName("DATA_SAIDA").asDateTime().time(), QTime(8, 0));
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
    // Without a field for the delivery sector the box is never offered.
    bool setor = false;
    auto boxEnabled = [&](int numero) {
        listar(today, today, numero);
        bool enabled = false;
        withDetail(L().B_Altera, [&](DetalheView* d) {
            enabled = d->chk_Transbordo->isEnabled();
            setor = sectorFieldShown(d->form);
        });
        return enabled;
    };
    EXPECT_FALSE(boxEnabled(n));
    EXPECT_EQ(boxEnabled(sozinho), setor);
    admin(QString("INSERT INTO korva_mat.nota_saida (codigo_empresa, situacao, sequencial_romaneio) VALUES (1, 'I', %1)")
              .arg(filho));
    EXPECT_EQ(boxEnabled(n), setor);
}

} // namespace korva::test

namespace korva::test {

// The vessel edit and the remittance date and time are typed only for export loads; the
// vessel edit is white while it can be typed in, and the time looks like the date beside it.
TEST_F(ManifestTest, ExportBoxEnablesAndColoursTheRemittanceFields)
{
    admin("UPDATE korva_ven.parametros SET hora_saida_faturamento = 1 WHERE codigo_empresa = 1");
    openWorkbench();
    withDetail(L().B_Novo, [&](DetalheView* d) {
        auto base = [](QWidget* w) { return w->palette().color(QPalette::Active, QPalette::Base); };
        for (bool exportacao : {false, true}) {
            SCOPED_TRACE(exportacao);
            if (d->DBCheckBox1->isChecked() != exportacao)
                d->DBCheckBox1->click();
            ASSERT_EQ(L().Q_Romaneio->fieldByName("EXPORTACAO").asInteger(), exportacao ? 1 : 0);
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
    auto ticked = [](QGroupBox* r) {
        QStringList out;
        for (QRadioButton* b : r->findChildren<QRadioButton*>())
            if (b->isChecked())
                out << b->objectName();
        return out;
    };
    listar(today, today, cheio);
    withDetail(L().B_Altera, [&](DetalheView* d) {
        EXPECT_EQ(ticked(d->radio_transporte), QStringList{"radio_transporte_TE"});
        EXPECT_EQ(ticked(d->cxDBRGLocalExpedicao), QStringList{"cxDBRGLocalExpedicao_A"});
    });
    listar(today, today, vazio);
    withDetail(L().B_Altera, [&](DetalheView* d) {
        EXPECT_TRUE(ticked(d->radio_transporte).isEmpty());
        EXPECT_TRUE(ticked(d->cxDBRGLocalExpedicao).isEmpty());
    });
}

} // namespace korva::test
