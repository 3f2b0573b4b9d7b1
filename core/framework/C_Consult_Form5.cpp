/*
 * Extends the toolbar that TF_Single_Form5 provides and connects one command, the search button.
 * The constructor creates the widgets in toolbar order, each with this screen or its toolbar as
 * parent. The search and title-click methods keep no state here and pass the work to inherited or
 * shared helpers.
 */
#include "core/framework/C_Consult_Form5.h"
#include "core/framework/title_sort.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/guard.h"
#include <QPrintDialog>

namespace korva::framework {

TF_Consult_Form5::TF_Consult_Form5(QWidget* parent) : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_Consult_Form5"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    B_Sair->setToolTip(QStringLiteral("Fechar a janela"));
    Divider = new QFrame(ToolBar1);
    Divider->setFrameShape(QFrame::VLine);
    Divider->setFrameShadow(QFrame::Sunken);
    addToolBarWidget(ToolBar1, Divider);
    B_Localiza = addToolButton(ToolBar1, QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"), QStringLiteral("Localiza um registro"));
    b_detalhe = addToolButton(ToolBar1, QStringLiteral("b_detalhe"), QStringLiteral("&Detalhes"),
                              QStringLiteral("Exibir detalhes do item selecionado"));
    b_imprime = addToolButton(ToolBar1, QStringLiteral("b_imprime"), QStringLiteral("&Imprime"), QStringLiteral("Imprimir os dados da consulta"));
    b_grafico = addToolButton(ToolBar1, QStringLiteral("b_grafico"), QStringLiteral("&Gráfico"), QStringLiteral("Exibir o gráfico da consulta"));
    // Starts hidden: a derived screen with a chart to show has to make the button visible as well
    // as connect it.
    b_grafico->setVisible(false);
    PrintDialog1 = new QPrintDialog(this);
    PrintDialog1->setObjectName(QStringLiteral("PrintDialog1"));
    // The method is looked up at click time, so a derived screen's override runs although the
    // connection is made in this constructor.
    ui::onClick(B_Localiza, [this] { B_LocalizaClick(); });
}

void TF_Consult_Form5::B_LocalizaClick()
{
    clearActiveControl();
}

void TF_Consult_Form5::CliqueTitulo(ui::DataGrid* grid, int column)
{
    sort::sortByColumn(grid, column, sort::WhereMarker::WhenNoOrderByMarker);
}

} // namespace korva::framework
