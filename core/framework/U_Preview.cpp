/*
 * Shows a report in a modal window with a toolbar, the viewer and a status line. showPreview
 * creates the window, Execute hands the report to the viewer, and showing the window generates the
 * pages: showEvent resets Executed and focuses the page field, whose entry calls generate() unless
 * Executed is set. The page field is the keyboard centre: eventFilter sees its events first and
 * turns them into page jumps and scrolling, while the tool buttons and the viewer take no focus.
 * In the other direction, the viewer's signals update the page number and the status text.
 */
#include "core/framework/U_Preview.h"
#include "core/framework/NumEdit.h"
#include "platform/report/report.h"
#include "platform/report/report_viewer.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/window_placement.h"
#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace korva::framework {

TF_Preview* F_Preview = nullptr;

using korva::report::ReportViewer;

static QToolButton* toolButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint,
                               QStyle::StandardPixmap icon, QSize size)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolTip(hint);
    b->setIcon(parent->style()->standardIcon(icon));
    // A default-made QSize is invalid, so the navigation buttons keep their natural size and show
    // just the icon.
    if (size.isValid()) {
        b->setFixedSize(size);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    }
    // A click must leave the focus in the page field: losing it runs NumEdit1Exit, which would
    // jump to the number there before the button acts.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Makes a framed box with the title as first item of a vertical layout and hands the label back
// through title. The caller adds its content below; the constructor casts this layout to
// QVBoxLayout, so its type has to stay.
static QWidget* framedGroup(QWidget* parent, const QString& name, QLabel*& title, const QString& caption)
{
    auto* box = new QFrame(parent);
    box->setObjectName(name);
    box->setFrameShape(QFrame::StyledPanel);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(4, 2, 4, 2);
    v->setSpacing(2);
    title = new QLabel(caption, box);
    title->setAlignment(Qt::AlignCenter);
    v->addWidget(title);
    return box;
}

TF_Preview::TF_Preview(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Preview"));
    setWindowTitle(QStringLiteral("Visualização"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    ui::openMaximised(this);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    ToolBar1 = new QWidget(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(55);
    auto* bar = new QHBoxLayout(ToolBar1);
    bar->setContentsMargins(2, 2, 2, 2);
    B_Sair = toolButton(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"),
                        QStyle::SP_DialogCloseButton, QSize(87, 50));
    B_Imprime = toolButton(ToolBar1, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                           QStringLiteral("Imprimir o relatório"), QStyle::SP_FileDialogContentsView, QSize(87, 50));
    bar->addWidget(B_Sair);
    bar->addWidget(B_Imprime);
    auto* divider = new QFrame(ToolBar1);
    divider->setObjectName(QStringLiteral("ToolButton7"));
    divider->setFrameShape(QFrame::VLine);
    bar->addWidget(divider);

    Panel4 = new QWidget(ToolBar1);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto* p4 = new QHBoxLayout(Panel4);
    p4->setContentsMargins(0, 0, 0, 0);
    Panel2 = framedGroup(Panel4, QStringLiteral("Panel2"), Label2, QStringLiteral("Paginação"));
    Label2->setObjectName(QStringLiteral("Label2"));
    auto* nav = new QHBoxLayout;
    SpeedButton3 = toolButton(Panel2, QStringLiteral("SpeedButton3"), {}, QStringLiteral("Primeira página"),
                              QStyle::SP_MediaSkipBackward, {});
    SpeedButton4 = toolButton(Panel2, QStringLiteral("SpeedButton4"), {}, QStringLiteral("Página anterior"),
                              QStyle::SP_MediaSeekBackward, {});
    NumEdit1 = new TNumEdit(Panel2);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    NumEdit1->setAlignment(Qt::AlignCenter);
    // Without decimals the field refuses a separator, so NumEdit1Exit gets whole numbers.
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(true);
    NumEdit1->setFixedWidth(60);
    QFont f = NumEdit1->font();
    f.setBold(true);
    f.setPixelSize(13);
    NumEdit1->setFont(f);
    NumEdit1->setValue(0);
    SpeedButton5 = toolButton(Panel2, QStringLiteral("SpeedButton5"), {}, QStringLiteral("Próxima página"),
                              QStyle::SP_MediaSeekForward, {});
    SpeedButton6 = toolButton(Panel2, QStringLiteral("SpeedButton6"), {}, QStringLiteral("Última página"),
                              QStyle::SP_MediaSkipForward, {});
    nav->addWidget(SpeedButton3);
    nav->addWidget(SpeedButton4);
    nav->addWidget(NumEdit1);
    nav->addWidget(SpeedButton5);
    nav->addWidget(SpeedButton6);
    static_cast<QVBoxLayout*>(Panel2->layout())->addLayout(nav);
    Panel3 = framedGroup(Panel4, QStringLiteral("Panel3"), Label3, QStringLiteral("Zoom"));
    Label3->setObjectName(QStringLiteral("Label3"));
    AdrockComboBox1 = new QComboBox(Panel3);
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    AdrockComboBox1->setToolTip(QStringLiteral("Zoom"));
    // AdrockComboBox1Change finds the zoom by these texts, so they must match its table letter by
    // letter; a text missing there leaves the zoom unchanged.
    AdrockComboBox1->addItems({QStringLiteral("Largura da Página"), QStringLiteral("Página Inteira"),
                               QStringLiteral("Tamanho Normal"), QStringLiteral("10%"), QStringLiteral("25%"),
                               QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"), QStringLiteral("150%")});
    Panel3->layout()->addWidget(AdrockComboBox1);
    p4->addWidget(Panel2);
    p4->addWidget(Panel3);
    bar->addWidget(Panel4);
    bar->addStretch();
    root->addWidget(ToolBar1);

    ppViewer1 = new ReportViewer(this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    // Keys stay with the page field, whose NumEdit1KeyDown scrolls the viewer.
    ppViewer1->setFocusPolicy(Qt::NoFocus);
    root->addWidget(ppViewer1, 1);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(15);
    auto* status = new QHBoxLayout(Panel1);
    status->setContentsMargins(4, 0, 4, 0);
    L_Status = new QLabel(QStringLiteral("..."), Panel1);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    QFont bold = L_Status->font();
    bold.setBold(true);
    L_Status->setFont(bold);
    status->addWidget(L_Status);
    root->addWidget(Panel1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto item = [this](const QString& name, const QString& caption, const QKeySequence& key) {
        auto* a = PopupMenu1->addAction(caption);
        a->setObjectName(name);
        a->setShortcut(key);
        // Added to the window as well, so that the shortcut works while the menu is closed.
        addAction(a);
        return a;
    };
    Imprime1 = item(QStringLiteral("Imprime1"), QStringLiteral("Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P));
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
    Irparapgina1 = item(QStringLiteral("Irparapgina1"), QStringLiteral("Ir para página ..."), QKeySequence(Qt::CTRL | Qt::Key_G));
    Zoom1 = item(QStringLiteral("Zoom1"), QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N3"));
    Sair1 = item(QStringLiteral("Sair1"), QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(mapToGlobal(at)); });

    ui::onClick(B_Sair, [this] { B_SairClick(); });
    ui::onClick(B_Imprime, [this] { B_ImprimeClick(); });
    ui::onClick(SpeedButton3, [this] { SpeedButton3Click(); });
    ui::onClick(SpeedButton4, [this] { SpeedButton4Click(); });
    ui::onClick(SpeedButton5, [this] { SpeedButton5Click(); });
    ui::onClick(SpeedButton6, [this] { SpeedButton6Click(); });
    ui::onTrigger(Imprime1, [this] { Imprime1Click(); });
    ui::onTrigger(Irparapgina1, [this] { Irparapgina1Click(); });
    ui::onTrigger(Zoom1, [this] { Zoom1Click(); });
    ui::onTrigger(Sair1, [this] { Sair1Click(); });
    // Connected after the items are in: adding the first one makes it current, which would already
    // call the handler and change the zoom.
    connect(AdrockComboBox1, &QComboBox::currentIndexChanged, this,
            [this] { ui::guarded(AdrockComboBox1, [this] { AdrockComboBox1Change(); }); });
    connect(ppViewer1, &ReportViewer::pageChanged, this, [this] { ppViewer1PageChange(); });
    connect(ppViewer1, &ReportViewer::statusChanged, this, [this] { ppViewer1StatusChange(); });
    NumEdit1->installEventFilter(this);
    setTabOrder(NumEdit1, AdrockComboBox1);
}

TF_Preview::~TF_Preview() = default;

void TF_Preview::Execute(korva::report::Report& Report)
{
    // Has to come before showModal, because showing the window generates the report.
    ppViewer1->setReport(&Report);
    ui::showModal(this);
}

void TF_Preview::showEvent(QShowEvent* e)
{
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored; it must neither place the window again nor reset Executed and the zoom box.
    if (!e->spontaneous())
        ui::placeTopLevel(this);
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    FormShow();
    // The window opens with the focus in the page field, whose entry generates the
    // report; on a display that gives the window no focus yet, generate at once.
    NumEdit1->setFocus();
    // Does nothing when the FocusIn from setFocus() has already generated, since Executed is then
    // set.
    ui::guarded(NumEdit1, [this] { NumEdit1Enter(); });
}

// Sees the page field's events before the field does. Apart from the menu shortcuts they are
// passed on afterwards, so Left both scrolls the viewer and moves the field's cursor, and digits
// still reach TNumEdit. The handlers run inside ui::guarded because NumEdit1Exit can throw.
bool TF_Preview::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == NumEdit1) {
        switch (e->type()) {
        case QEvent::ShortcutOverride: {
            // The menu's shortcuts win over the field's own editing keys (Ctrl+Z is Zoom here).
            auto* k = static_cast<QKeyEvent*>(e);
            const QKeySequence pressed(k->keyCombination());
            for (QAction* a : {Imprime1, Irparapgina1, Zoom1, Sair1})
                if (a->shortcut() == pressed) {
                    // Both steps are needed: returning true keeps the field from accepting the key
                    // as its own, and the ignored event lets Qt go on to the shortcut.
                    e->ignore();
                    return true;
                }
            break;
        }
        case QEvent::FocusIn:
            ui::guarded(NumEdit1, [this] { NumEdit1Enter(); });
            break;
        // The reason for leaving is not looked at: another window taking the focus also sends the
        // viewer to the typed page.
        case QEvent::FocusOut:
            ui::guarded(NumEdit1, [this] { NumEdit1Exit(); });
            break;
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(e);
            ui::guarded(NumEdit1, [this, k] { NumEdit1KeyDown(k->key(), k->modifiers()); });
            break;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void TF_Preview::FormShow()
{
    Executed = false;
    // A change of index here would run AdrockComboBox1Change, which sets the viewer's zoom and
    // moves the focus.
    const QSignalBlocker quiet(AdrockComboBox1);
    AdrockComboBox1->setCurrentIndex(0);
}

void TF_Preview::NumEdit1Enter()
{
    if (Executed)
        return;
    ppViewer1->generate();
    // Set after generate() has returned, so a generate() that throws is tried again at the next
    // entry.
    Executed = true;
}

// Goes to the page in the field. The number is written with up to 15 significant digits and read
// back as an int: 12 gives "12" and page 12, while 3000000000 exceeds a 32-bit int and throws with
// a message for the user.
void TF_Preview::NumEdit1Exit()
{
    bool ok = false;
    const QString text = QString::number(NumEdit1->value(), 'g', 15);
    const int page = text.toInt(&ok);
    if (!ok)
        throw std::invalid_argument(QStringLiteral("'%1' não é um número inteiro válido").arg(text).toStdString());
    ppViewer1->gotoPage(page);
}

void TF_Preview::NumEdit1KeyDown(int key, Qt::KeyboardModifiers shift)
{
    QScrollBar* v = ppViewer1->verticalScrollBar();
    QScrollBar* h = ppViewer1->horizontalScrollBar();
    const int bottom = v->maximum();   // the range less the visible height
    // The keypad flag is dropped so that Ctrl with the keypad's Home or End counts too; Ctrl+Shift
    // does not.
    const bool ctrlAlone = (shift & ~Qt::KeypadModifier) == Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        NumEdit1Exit();
        break;
    case Qt::Key_PageUp:
        // At the top, PageUp turns to the previous page and continues from its bottom. The maximum
        // is read anew because bottom dates from before the page turn.
        if (v->value() == 0) {
            ppViewer1->priorPage();
            v->setValue(v->maximum());
        } else {
            v->setValue(v->value() - 10 * v->singleStep());
        }
        break;
    case Qt::Key_PageDown:
        // setValue() stops at the end of the range, so scrolling reaches bottom exactly before a
        // page is turned: with a maximum of 450 and a single step of 20, the presses give 200,
        // 400, 450 and then the next page. A page that fits has a maximum of 0 and turns at the
        // first press.
        if (v->value() == bottom) {
            ppViewer1->nextPage();
            v->setValue(0);
        } else {
            v->setValue(v->value() + 10 * v->singleStep());
        }
        break;
    case Qt::Key_Home:
        if (ctrlAlone)
            ppViewer1->firstPage();
        else
            v->setValue(0);
        break;
    case Qt::Key_End:
        if (ctrlAlone)
            ppViewer1->lastPage();
        else
            v->setValue(bottom);
        break;
    case Qt::Key_Left:
        h->setValue(h->value() - h->singleStep());
        break;
    case Qt::Key_Right:
        h->setValue(h->value() + h->singleStep());
        break;
    case Qt::Key_Up:
        v->setValue(v->value() - v->singleStep());
        break;
    case Qt::Key_Down:
        v->setValue(v->value() + v->singleStep());
        break;
    default:
        break;
    }
}

void TF_Preview::ppViewer1PageChange()
{
    // With the focus in the field, setValue() selects the number, so the next digit typed replaces
    // it.
    NumEdit1->setValue(ppViewer1->absolutePageNo());
}

void TF_Preview::ppViewer1StatusChange()
{
    L_Status->setText(ppViewer1->statusText());
}

void TF_Preview::SpeedButton3Click() { ppViewer1->firstPage(); }
void TF_Preview::SpeedButton4Click() { ppViewer1->priorPage(); }
void TF_Preview::SpeedButton5Click() { ppViewer1->nextPage(); }
void TF_Preview::SpeedButton6Click() { ppViewer1->lastPage(); }
void TF_Preview::B_ImprimeClick() { ppViewer1->print(); }
void TF_Preview::B_SairClick() { close(); }

// Looks the chosen text up in the table and sets the viewer's zoom. Negative entries are markers,
// -1 for the page width and -2 for the whole page; the others are percentages, so "Tamanho Normal"
// and "100%" both give 100.
void TF_Preview::AdrockComboBox1Change()
{
    static const struct { const char* text; int percent; } items[] = {
        {"Largura da Página", -1}, {"Página Inteira", -2}, {"Tamanho Normal", 100}, {"10%", 10}, {"25%", 25},
        {"50%", 50}, {"75%", 75}, {"100%", 100}, {"150%", 150}};
    const QString text = AdrockComboBox1->currentText();
    for (const auto& item : items) {
        if (text != QString::fromUtf8(item.text))
            continue;
        if (item.percent == -1)
            ppViewer1->setZoomSetting(ReportViewer::ZoomSetting::PageWidth);
        else if (item.percent == -2)
            ppViewer1->setZoomSetting(ReportViewer::ZoomSetting::WholePage);
        else
            ppViewer1->setZoomPercentage(item.percent);
        break;
    }
    // Back to the page field, so that the arrow and page keys scroll again.
    NumEdit1->setFocus();
}

// Clicking the button keeps one path for both; a disabled button would also stop the menu entry.
void TF_Preview::Imprime1Click() { B_Imprime->click(); }
void TF_Preview::Sair1Click() { B_Sair->click(); }
void TF_Preview::Irparapgina1Click() { NumEdit1->setFocus(); }
void TF_Preview::Zoom1Click() { AdrockComboBox1->setFocus(); }
void TF_Preview::SpeedButton1Click() { ppViewer1->print(); }
void TF_Preview::SpeedButton2Click() { close(); }

void showPreview(korva::report::Report& report, QWidget* owner)
{
    std::unique_ptr<TF_Preview> form(new TF_Preview(owner));
    F_Preview = form.get();
    // Made after form, so it runs first: F_Preview is null before the window is deleted, also when
    // Execute throws.
    const auto release = qScopeGuard([] { F_Preview = nullptr; });
    F_Preview->Execute(report);
}

} // namespace korva::framework
