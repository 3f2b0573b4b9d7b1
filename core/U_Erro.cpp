/*
 * Shows an exception to the user as a modal message. Translate flattens it with rawMessage; a text
 * containing CTB_ONLINE goes to accountingRoad, which shows the inconsistencies screen instead,
 * and other texts are sent to a database function for the user's wording. When that step throws,
 * the original message is shown and the second failure is added to the technical detail. Memo1 and
 * sMensagemTecnica hold the two versions, and technicalText joins them for the clipboard.
 */
#include "core/U_Erro.h"
#include "core/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/app_error.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korva::core {

TF_Erro* F_Erro = nullptr;

QString rawMessage(const std::exception& e)
{
    // The specific types are tried before the general what(). A database error "duplicate key"
    // with state 23505 becomes "duplicate key\nSQLSTATE: 23505", and a DETAIL line follows when
    // the server gave one.
    if (auto* d = dynamic_cast<const db::DbError*>(&e)) {
        // The server's message with its code, as the database reported it.
        QString raw = d->message();
        if (!d->sqlState().isEmpty())
            raw += QStringLiteral("\nSQLSTATE: ") + d->sqlState();
        if (!d->detail().isEmpty())
            raw += QStringLiteral("\nDETAIL: ") + d->detail();
        return raw;
    }
    if (auto* a = dynamic_cast<const AppError*>(&e))
        return a->message();
    return QString::fromUtf8(e.what());
}

TF_Erro::TF_Erro(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    resize(420, 200);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    // Replaces the editor's standard context menu with PopupMenu1, opened by the connection below.
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QStringLiteral("Copiar informações técnicas"));
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    Fechar1 = PopupMenu1->addAction(QStringLiteral("Fechar"));
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    Fechar1->setShortcut(QKeySequence(Qt::Key_Return));
    // A shortcut on an action that sits only in a closed popup menu would not fire; adding the
    // action to the dialog lets Return close it.
    addAction(Fechar1);
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(Memo1->mapToGlobal(p)); });

    SpeedButton1 = new QPushButton(QStringLiteral("&OK"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setFlat(true);
    SpeedButton1->setCursor(Qt::PointingHandCursor);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SpeedButton1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo1);
    layout->addLayout(buttons);

    ui::onClick(SpeedButton1, [this] { SpeedButton1Click(); });
    ui::onTrigger(Fechar1, [this] { SpeedButton1Click(); });
    ui::onTrigger(Copiarinformaestcnicas1, [this] { Copiarinformaestcnicas1Click(); });
}

namespace {

// What the user is told when the error package could not give the text: the original
// message as the database or the program gave it, and, when the connection itself is
// gone, what that means for the user.
QString untranslatedText(const std::exception& original, const std::exception& second)
{
    // SQLSTATE class 08 covers connection exceptions, 08006 for example. A DbError without a state
    // does not count as a lost connection.
    auto connectionLost = [](const std::exception& e) {
        auto* d = dynamic_cast<const db::DbError*>(&e);
        return d && d->sqlState().startsWith(QLatin1String("08"));
    };
    QString text;
    if (auto* d = dynamic_cast<const db::DbError*>(&original))
        text = d->message();
    else if (auto* a = dynamic_cast<const AppError*>(&original))
        text = a->message();
    else
        text = QString::fromUtf8(original.what());
    text = text.simplified();   // libpq's messages come broken over tab-indented lines
    // Both failures are tested because the loss may show only when the user's text is being
    // fetched. The notice is put in front after simplified(), which would have collapsed its blank
    // line.
    if (connectionLost(original) || connectionLost(second))
        text = QStringLiteral("A conexão com o banco de dados foi perdida. Feche o sistema e entre novamente.\n\n") + text;
    return text;
}

} // namespace

void TF_Erro::Translate(QObject* /*sender*/, const std::exception& e)
{
    const QString raw = rawMessage(e);
    QString text;
    try {
        // Inside the try on purpose of the fallback: if accountingRoad throws, the catch below
        // still shows the original message. On success it returns without touching Memo1 or
        // sMensagemTecnica.
        if (raw.contains(QStringLiteral("CTB_ONLINE"), Qt::CaseSensitive)) {
            accountingRoad();
            return;
        }
        db::Query q;
        q.setSql({QStringLiteral("select korva.pkg_erro_mensagem_erro(:1) mensagem")});
        q.paramByName(QStringLiteral("1")).setAsString(raw);
        q.open();
        text = q.fieldByName(QStringLiteral("MENSAGEM")).asString();
        sMensagemTecnica = raw;
    } catch (const std::exception& second) {
        // The message form itself failed (the error package missing or failing, the
        // connection lost): the original message is still shown, with the second
        // failure kept as technical detail.
        text = untranslatedText(e, second);
        sMensagemTecnica = raw + QStringLiteral("\n\n") + QStringLiteral("Falha ao obter a mensagem do usuário: ") +
                           rawMessage(second);
    }
    // An empty answer from the package falls back to the raw message, so the user does not get a
    // blank dialog.
    Memo1->setPlainText(text.isEmpty() ? raw : text);
    ui::showModal(this);
}

void TF_Erro::SpeedButton1Click() { done(QDialog::Accepted); }

QString TF_Erro::technicalText() const
{
    // Reads the displayed part back from Memo1, so the copy holds what was on screen, fallback
    // texts included.
    return QStringLiteral("****** Mensagem Exibida ******\n") + Memo1->toPlainText() + QStringLiteral("\n\n") +
           QStringLiteral("****** Mensagem Técnica ******\n") + sMensagemTecnica + QStringLiteral("\n");
}

void TF_Erro::Copiarinformaestcnicas1Click() { QApplication::clipboard()->setText(technicalText()); }

void TF_Erro::accountingRoad()
{
    // Looked up by its registered name. The AppError for a missing database is caught in Translate
    // and ends up in the technical detail.
    db::Database* database = db::Database::find(QStringLiteral("Data_Base"));
    if (!database)
        throw AppError(QStringLiteral("Database Data_Base not found"));
    // Neither block commits: a save pending in the session stays the caller's.
    database->exec(QStringLiteral("DO $$BEGIN PERFORM KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL_GRAVA_INCONSISTENCIA(); END$$"));
    // Empties the recorded inconsistencies, and has to run whether or not the screen succeeded, or
    // they would still be there at the next accounting failure.
    auto clear = [database] {
        database->exec(QStringLiteral("DO $$BEGIN PERFORM KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL_ZERA_INCONSISTENCIA(); "
                                           "DELETE FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO; END$$"));
    };
    // On failure the clean-up runs before the exception goes on to Translate. If clear() throws as
    // well, its exception takes the place of the first.
    try {
        showInconsistencies();
    } catch (...) {
        clear();
        throw;
    }
    clear();
}

} // namespace korva::core
