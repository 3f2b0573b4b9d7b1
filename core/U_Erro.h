#pragma once
#include <QDialog>
#include <QString>
#include <exception>

class QPlainTextEdit;
class QMenu;
class QAction;
class QPushButton;

namespace korva::core {

// The message form: turns every failure that escapes an event handler into the
// user's text (from the database's error package) and keeps the raw message as
// technical detail that can be copied.
class TF_Erro : public QDialog {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);

    QString sMensagemTecnica;
    QPlainTextEdit* Memo1;
    QMenu* PopupMenu1;
    QAction* Copiarinformaestcnicas1;
    QAction* Fechar1;
    QPushButton* SpeedButton1;

    void Translate(QObject* sender, const std::exception& e);
    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();
    // The text put on the clipboard by the copy command.
    QString technicalText() const;

private:
    void accountingRoad();
};

extern TF_Erro* F_Erro;

// The raw message of an exception (the server's message for database errors).
QString rawMessage(const std::exception& e);

} // namespace korva::core
