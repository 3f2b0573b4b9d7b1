/*
 * Checks the orders of one manifest against the registry in a modal dialog with a progress bar and
 * coloured result lines. gerenciaConsultaClienteSefaz stores the manifest and shows the dialog
 * only when there is something to check; FormActivate queues the run and runPendingCheck starts it
 * once. The outcome is left in bloqueado, sMsg and qtdeNaoConsultado for the caller.
 * validarPedidosSemConsulta is a separate step that decides, by permission and a second login,
 * whether unchecked orders may be released.
 */
#include "core/U_ExpedicaoNovoConsultaClienteSefaz.h"
#include "core/U_ExpedicaoLogin.h"
#include "core/U_SEFAZ.h"
#include "core/registry_check.h"
#include "core/shared_routines.h"
#include "platform/abort.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

namespace korva::core {

TF_ExpedicaoNovoConsultaClienteSefaz* F_ExpedicaoNovoConsultaClienteSefaz = nullptr;

TF_ExpedicaoNovoConsultaClienteSefaz::TF_ExpedicaoNovoConsultaClienteSefaz(QWidget* parent)
    : framework::TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_ExpedicaoNovoConsultaClienteSefaz"));
    setWindowTitle(QStringLiteral("Consulta Cliente Sefaz"));
    setSizeGripEnabled(false);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    lblConsultandoRomaneio = new QLabel(this);
    lblConsultandoRomaneio->setObjectName(QStringLiteral("lblConsultandoRomaneio"));
    barraProgressoConsulta = new QProgressBar(this);
    barraProgressoConsulta->setObjectName(QStringLiteral("barraProgressoConsulta"));
    barraProgressoConsulta->setMinimum(0);
    redtResultado = new QTextEdit(this);
    redtResultado->setObjectName(QStringLiteral("redtResultado"));
    redtResultado->setReadOnly(true);
    redtResultado->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    redtResultado->setLineWrapMode(QTextEdit::NoWrap);
    QFont font(QStringLiteral("Lucida Console"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    redtResultado->setFont(font);
    redtResultado->setMinimumSize(640, 300);

    body()->addWidget(lblConsultandoRomaneio);
    body()->addWidget(barraProgressoConsulta);
    body()->addWidget(redtResultado);

    // Owned by this form as its parent; RegistryCheck gets it by reference for each run.
    sefaz = new TF_SEFAZ(this);
}

TF_ExpedicaoNovoConsultaClienteSefaz::~TF_ExpedicaoNovoConsultaClienteSefaz()
{
    if (F_ExpedicaoNovoConsultaClienteSefaz == this)
        F_ExpedicaoNovoConsultaClienteSefaz = nullptr;
}

void TF_ExpedicaoNovoConsultaClienteSefaz::FormCreate()
{
    framework::TF_Single_Form5::FormCreate();
}

void TF_ExpedicaoNovoConsultaClienteSefaz::FormShow()
{
    framework::TF_Single_Form5::FormShow();
    barraProgressoConsulta->setValue(0);
    lblConsultandoRomaneio->clear();
    redtResultado->clear();
    // Lets the next activation queue a check again when the same dialog is shown another time.
    checkedThisShowing_ = false;
}

void TF_ExpedicaoNovoConsultaClienteSefaz::FormActivate()
{
    // Once per showing: coming back to the dialog must not write every occurrence again.
    // The check starts from the event loop once the window is up (and modal), not from
    // inside the showing itself.
    if (checkedThisShowing_)
        return;
    checkedThisShowing_ = true;
    pending_ = true;
    // With this as context object, Qt drops the call if the dialog is destroyed before the timer
    // fires.
    QTimer::singleShot(0, this, [this] { runPendingCheck(); });
}

void TF_ExpedicaoNovoConsultaClienteSefaz::runPendingCheck()
{
    // Reached from the timer and from gerenciaConsultaClienteSefaz; whichever comes first takes
    // pending_ and the other returns. checking_ stops a second run from starting inside one that
    // is still going.
    if (!pending_ || checking_)
        return;
    // Cleared before the run, so a check that fails is not started again by the second caller.
    pending_ = false;
    ui::guarded(this, [this] { executaConsultaSefaz(); });
}

// pending_ covers the wait for the timer and checking_ the run itself. Both are false after a
// failed check too, so the user can close the window then.
void TF_ExpedicaoNovoConsultaClienteSefaz::FormClose(ui::CloseAction& action)
{
    // The dialog stays until the check has run through.
    if (pending_ || checking_)
        action = ui::CloseAction::None;
}

void TF_ExpedicaoNovoConsultaClienteSefaz::FormDestroy()
{
    framework::TF_Single_Form5::FormDestroy();
}

void TF_ExpedicaoNovoConsultaClienteSefaz::gerenciaConsultaClienteSefaz(double romaneio)
{
    romaneioConsulta = romaneio;
    // Without orders to check no window appears, and the results are reset so the caller does not
    // read those of an earlier manifest.
    if (orderChecksOfManifest(romaneio) > 0) {
        showModal();
        // The caller reads the results next: they must come from a run of this showing.
        runPendingCheck();
    } else {
        bloqueado = false;
        qtdeNaoConsultado = 0;
    }
}

void TF_ExpedicaoNovoConsultaClienteSefaz::appendLine(const QString& line, const QColor& colour)
{
    QTextCursor cursor = redtResultado->textCursor();
    // Moving to the end also drops a selection made by the user, which insertText would otherwise
    // replace.
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    // The format is set in full for each line, so the colour of the line before does not carry
    // over.
    format.setForeground(colour);
    format.setFontWeight(QFont::Normal);
    format.setFontItalic(false);
    format.setFontUnderline(false);
    // A new block is opened before each line except the first: three lines make three blocks, with
    // no blank one at the top.
    if (!redtResultado->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(line, format);
    redtResultado->setTextCursor(cursor);
    redtResultado->ensureCursorVisible();
}

void TF_ExpedicaoNovoConsultaClienteSefaz::executaConsultaSefaz()
{
    // The callbacks capture this and live in a local object, so they cannot be called after the
    // form has gone.
    RegistryCheck check(*sefaz);
    check.appendLine = [this](const QString& l, const QColor& c) { appendLine(l, c); };
    check.setProgressMaximum = [this](int m) { barraProgressoConsulta->setMaximum(m); };
    // Moves one step at a time from the 0 that FormShow set.
    check.stepProgress = [this] { barraProgressoConsulta->setValue(barraProgressoConsulta->value() + 1); };
    check.setLabel = [this](const QString& t) { lblConsultandoRomaneio->setText(t); };
    bloqueado = false;
    qtdeNaoConsultado = 0;
    sMsg.clear();
    // Must be reset on both ways out: left true, FormClose would refuse to close the dialog and
    // runPendingCheck would refuse to run.
    checking_ = true;
    try {
        check.run(romaneioConsulta);
    } catch (...) {
        checking_ = false;
        // The results reached before the failure are kept for the caller, and the exception then
        // goes on to ui::guarded.
        bloqueado = check.bloqueado;
        sMsg = check.sMsg;
        qtdeNaoConsultado = check.qtdeNaoConsultado;
        throw;
    }
    checking_ = false;
    bloqueado = check.bloqueado;
    sMsg = check.sMsg;
    qtdeNaoConsultado = check.qtdeNaoConsultado;
}

namespace {

// May this database user release orders that could not be checked?
bool liberaPedidoSemSintegra(const QString& usuario)
{
    db::Query q;
    q.setSql({QStringLiteral(" SELECT f.libera_pedido_sem_sintegra, f.username "),
              QStringLiteral("   FROM korva_rh.funcionario f       "),
              QStringLiteral("  WHERE username =  trim(:USUARIO)         ")});
    q.paramByName(QStringLiteral("USUARIO")).setAsString(usuario);
    q.open();
    // A user without a row in the table is refused, as is one whose flag is not 1.
    return !q.isEmpty() && q.fieldByName(QStringLiteral("LIBERA_PEDIDO_SEM_SINTEGRA")).asInteger() == 1;
}

// Being noreturn, it lets the code after each permission test rely on the permission being held.
[[noreturn]] void semPermissao()
{
    ui::message(QStringLiteral("Usuário sem permissão para Liberar Romaneio"), QStringLiteral("Atenção"),
                ui::MsgKind::Warning, {ui::Ok});
    abortAction();
}

} // namespace

bool TF_ExpedicaoNovoConsultaClienteSefaz::validarPedidosSemConsulta()
{
    // The session's user must hold the permission; without it there is no password dialog:
    // the warning, and the caller's operation ends silently.
    const QString sessao = RetornaUsuario();
    if (!liberaPedidoSemSintegra(sessao))
        semPermissao();

    ui::FormPtr<TF_ExpedicaoLogin> login(ui::Form::create<TF_ExpedicaoLogin>());
    // The global points at the dialog only while it is shown; it is set back to null before the
    // dialog is released.
    F_ExpedicaoLogin = login.get();
    login->showModal();
    // The verdict and the name live in the dialog, so they are copied out before login.reset().
    const bool ok = login->Conectou;
    // Brought to one form for the comparison with the session's user and for the lookup: " abc "
    // becomes "ABC".
    const QString confirmed = login->Usuario->text().trimmed().toUpper();
    F_ExpedicaoLogin = nullptr;
    login.reset();
    if (!ok)
        return false;
    // The password confirms the session's own user, or another user who holds the
    // permission too: a login without it releases nothing.
    if (confirmed != sessao.toUpper() && !liberaPedidoSemSintegra(confirmed))
        semPermissao();
    return true;
}

} // namespace korva::core
