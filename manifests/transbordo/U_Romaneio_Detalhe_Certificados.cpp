/*
 * Keeps the certificate numbers of one manifest: rows are listed in a grid, typed in an edit box
 * below it and sent to the table as soon as they are posted. The grid is for display only, and its
 * key presses are turned into new rows whose text goes to the edit box. Adding, deleting, leaving
 * the edit box and saving the detail all rely on posta() to settle the row being typed. reabre()
 * has to run first, as it ties the query to the current manifest.
 */
#include "manifests/transbordo/U_Romaneio_Detalhe_Certificados.h"
#include "core/shared_routines.h"
#include "manifests/transbordo/transbordo_sql.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva::manifests {

TF_Romaneio_Detalhe_Certificados::TF_Romaneio_Detalhe_Certificados(QWidget* parent, std::function<void()> gravaMestre,
                                                                   std::function<qint64()> romaneio)
    : QWidget(parent), gravaMestre_(std::move(gravaMestre)), romaneio_(std::move(romaneio))
{
    setObjectName(QStringLiteral("TabSheetCSN"));
    Q_Certificado = new db::Query(this);
    Q_Certificado->setObjectName(QStringLiteral("Q_Certificado"));
    Q_Certificado->setSql(transbordo::certificadoSql());
    // Posted rows wait on the client until aplica() sends them. The query is given the address of
    // the update statements, hence a member and not a local.
    Q_Certificado->setCachedUpdates(true);
    UpdateSQLCertificado = transbordo::updateSqlCertificado();
    Q_Certificado->setUpdateObject(&UpdateSQLCertificado);
    // The key is drawn when the row is inserted, so a row dropped later leaves a gap in the
    // sequence. The manifest number is asked for at that same moment, not when the page is built.
    Q_Certificado->afterInsert = [this](db::Query& q) {
        q.fieldByName(QStringLiteral("ID_ROMANEIO_CERTIFICADO"))
            .setValue(db::Value(qint64(core::ProximoValorSequencia(QStringLiteral("KORVA_VEN.SQ_ROMANEIO_CERTIFICADO")))));
        q.fieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setValue(db::Value(romaneio_()));
    };

    auto* l = new QVBoxLayout(this);
    auto* botoes = new QHBoxLayout;
    btn_Adiciona = new QToolButton(this);
    btn_Adiciona->setObjectName(QStringLiteral("btn_Adiciona"));
    btn_Adiciona->setText(QStringLiteral("Adicionar"));
    btn_excluir = new QToolButton(this);
    btn_excluir->setObjectName(QStringLiteral("btn_excluir"));
    btn_excluir->setText(QStringLiteral("Excluir"));
    botoes->addWidget(btn_Adiciona);
    botoes->addWidget(btn_excluir);
    botoes->addStretch();
    l->addLayout(botoes);
    DBGrid2 = new ui::DataGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setQuery(Q_Certificado);
    DBGrid2->setReadOnly(true);
    DBGrid2->addColumn(QStringLiteral("CERTIFICADO_SANITARIO_NACIONAL"), QStringLiteral("CSN"), 200);
    DBGrid2->columnsChanged();
    DBGrid2->installEventFilter(this);
    l->addWidget(DBGrid2, 1);
    // The number of the current certificate is typed here.
    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("CSN"), this));
    edtCSN = new ui::DBEdit(this);
    edtCSN->setObjectName(QStringLiteral("edtCSN"));
    edtCSN->bind(DBGrid2->dataSource(), QStringLiteral("CERTIFICADO_SANITARIO_NACIONAL"));
    edtCSN->onExit = [this](QWidget*) { posta(); };
    linha->addWidget(edtCSN, 1);
    l->addLayout(linha);

    ui::onClick(btn_Adiciona, [this] { btn_AdicionaClick(); });
    ui::onClick(btn_excluir, [this] { btn_excluirClick(); });
}

void TF_Romaneio_Detalhe_Certificados::reabre()
{
    Q_Certificado->close();
    Q_Certificado->paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setAsLargeInt(romaneio_());
    Q_Certificado->open();
}

bool TF_Romaneio_Detalhe_Certificados::editando() const
{
    const auto s = Q_Certificado->state();
    return s == db::DataSetState::Edit || s == db::DataSetState::Insert;
}

// A row without number is dropped; any other is written at once.
void TF_Romaneio_Detalhe_Certificados::posta()
{
    if (!editando())
        return;
    // Blanks alone count as no number. cancel() removes a new row, but an existing row whose
    // number was wiped gets its old number back.
    if (Q_Certificado->fieldByName(QStringLiteral("CERTIFICADO_SANITARIO_NACIONAL")).asString().trimmed().isEmpty()) {
        Q_Certificado->cancel();
        return;
    }
    Q_Certificado->post();
    aplica();
}

// The pending change reaches the table at once; a refused one is undone in the list too.
void TF_Romaneio_Detalhe_Certificados::aplica()
{
    // The error is thrown on so that the caller stops too; otherwise btn_AdicionaClick() would
    // open another row after a refused one.
    try {
        Q_Certificado->applyUpdates();
    } catch (...) {
        Q_Certificado->cancelUpdates();
        throw;
    }
    Q_Certificado->commitUpdates();
}

void TF_Romaneio_Detalhe_Certificados::novaLinha()
{
    Q_Certificado->append();
    DBGrid2->setCurrentColumn(0);
    edtCSN->setFocus();
}

// The manifest is saved first so that the new row has a stored parent. The open row is settled
// next, before append() moves the query away from it.
void TF_Romaneio_Detalhe_Certificados::btn_AdicionaClick()
{
    gravaMestre_();
    posta();
    novaLinha();
}

void TF_Romaneio_Detalhe_Certificados::btn_excluirClick()
{
    if (editando())
        posta();
    // Tested only after posta(), which may have dropped the sole row of the list.
    if (Q_Certificado->isEmpty()) {
        ui::warning(QStringLiteral("Não existe nenhum registro para ser excluído!"), QStringLiteral(".:: Advertência ::."));
        return;
    }
    Q_Certificado->remove();
    aplica();
}

// Every key in the grid enters a new certificate; F3 first posts the one being typed.
void TF_Romaneio_Detalhe_Certificados::DBGrid2KeyDown(int key)
{
    // With a row being typed, F3 posts it, the state leaves Insert and the next test opens a fresh
    // row. A letter pressed in the same situation keeps the row and just returns the focus to the
    // edit box.
    if (key == Qt::Key_F3 && editando())
        posta();
    if (Q_Certificado->state() != db::DataSetState::Insert)
        novaLinha();
    else
        edtCSN->setFocus();
}

bool TF_Romaneio_Detalhe_Certificados::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBGrid2 && event->type() == QEvent::KeyPress && Q_Certificado->active()) {
        auto* ke = static_cast<QKeyEvent*>(event);
        const int key = ke->key();
        // Set only once DBGrid2KeyDown() has returned, so that after a failure the character is
        // not typed into the wrong row.
        bool feito = false;
        ui::guarded(this, [this, key, &feito] {
            DBGrid2KeyDown(key);
            feito = true;
        });
        // What was typed goes into the new certificate: the first key is not lost.
        if (feito && !ke->text().isEmpty() && ke->text().at(0).isPrint() && edtCSN->isEnabled()) {
            QKeyEvent copia(QEvent::KeyPress, key, ke->modifiers(), ke->text(), ke->isAutoRepeat(), ushort(ke->count()));
            QCoreApplication::sendEvent(edtCSN, &copia);
        }
        // The grid itself gets no key press while the query is open, arrow keys included.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TF_Romaneio_Detalhe_Certificados::gravaPendente()
{
    if (!Q_Certificado->active())
        return;
    posta();
}

} // namespace korva::manifests
