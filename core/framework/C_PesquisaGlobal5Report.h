#pragma once
// Search dialog of the report parameter screens: like TF_PesquisaGlobal5, and it can
// let the user tick several rows and restrict the rows to active or inactive ones.
#include "core/framework/word_search_dialog.h"
#include <QCheckBox>
#include <optional>

namespace korva::framework {

struct TParametrosPesquisa {
    QString Sql;
    int ResultField = 1;          // 1-based; with multiple selection counted after the selection column
    int DefaultField = 2;
    int DefaultOperator = 3;      // "Contendo"
    QString nomeCampoAtivo;       // active-flag column (upper case), or empty
    pgStyle Style = pgWordSearch;
    bool utilizaMultiplasSelecao = false;
};

class TF_PesquisaGlobal5Report : public WordSearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);

    // The picked values as text, or nothing when the user cancels (or the search
    // could not run: the failure is shown).
    std::optional<QStringList> Open();

    void FormCreate() override;
    void FormShow() override;
    void Search() override;      // B_LocalizaClick
    void B_LocalizaClick() { Search(); }
    void DBGrid1DblClick() override { cxGrid1DBTableView1DblClick(); }
    virtual void cxGrid1DBTableView1DblClick();
    virtual void Word_SearchChange();
    virtual void chkAtivosClick();
    virtual void chkInativosClick();
    virtual void b_SelecionarTodosClick();
    virtual void b_DesmarcarTodosClick();
    virtual void b_InverterSelecaoClick();
    virtual void B_SairClick();
    virtual void B_SairClick2();

    TParametrosPesquisa parametrosPesquisa;

    QFrame* pnlAtivo;
    QCheckBox* chkAtivos;
    QCheckBox* chkInativos;
    QFrame* pnlMultiplasSelecao;
    QToolButton* b_SelecionarTodos;
    QToolButton* b_DesmarcarTodos;
    QToolButton* b_InverterSelecao;
    ui::DataGrid* cxGrid1DBTableView1;

private:
    void resetParameters();
    QStringList baseSql() const;
    void configureColumns();
    enum class Tick { All, None, Invert };
    void tickRows(Tick how);
    bool activeFilter_ = false;
    bool showing_ = false;
    db::UpdateSql noUpdates_;
};

// Created at start-up, owned by the application object; not freed at shut-down.
extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;

} // namespace korva::framework
