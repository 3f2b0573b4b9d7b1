#include "core/U_ProcessarContabilizacaoInconsistencia.h"
#include "core/shared_routines.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include <QHeaderView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace korva::core {

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QStringLiteral("Inconsistências Contabilização"));
    Q_Inconsistencia = new db::Query(this);
    Q_Inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));
    Q_Inconsistencia->setSql({QStringLiteral("select i.*, substr(i.descricao_erro, 1, 250) descricao"),
                              QStringLiteral("  from KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO i"),
                              QStringLiteral(" order by i.DATA, i.ESPECIE")});
    B_Imprime = new QToolButton(this);
    B_Imprime->setObjectName(QStringLiteral("B_Imprime"));
    B_Imprime->setText(QStringLiteral("&Imprime"));
    B_Imprime->setToolTip(QStringLiteral("Imprimir o relatório"));
    Grid = new QTableWidget(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(B_Imprime);
    layout->addWidget(Grid);
    FormCreate();
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() = default;

void TF_ProcessarContabilizacaoInconsistencia::FormCreate()
{
    sEmpresaContabil = RetornaNomeEmpresa(RetornaEmpresa().toDouble());
    const QString hoje = RetornaDataServidor().toString(QStringLiteral("dd/MM/yyyy"));
    sPeriodoContabil = hoje + QStringLiteral(" a ") + hoje;
}

void TF_ProcessarContabilizacaoInconsistencia::reload()
{
    Q_Inconsistencia->close();
    Q_Inconsistencia->open();
    static const char* cols[][2] = {{"Empresa", "CODIGO_EMPRESA"}, {"Data", "DATA"}, {"Chave", "CHAVE"},
                                    {"Espécie", "ESPECIE"}, {"Documento", "DOCUMENTO"}, {"Descrição", "DESCRICAO"}};
    Grid->setColumnCount(6);
    Grid->setRowCount(Q_Inconsistencia->recordCount());
    QStringList headers;
    for (auto& c : cols)
        headers << QString::fromUtf8(c[0]);
    Grid->setHorizontalHeaderLabels(headers);
    Grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    int row = 0;
    for (Q_Inconsistencia->first(); !Q_Inconsistencia->eof(); Q_Inconsistencia->next(), ++row)
        for (int c = 0; c < 6; ++c)
            Grid->setItem(row, c, new QTableWidgetItem(Q_Inconsistencia->fieldByName(QString::fromLatin1(cols[c][1])).asString()));
}

void showInconsistencies()
{
    auto form = std::make_unique<TF_ProcessarContabilizacaoInconsistencia>();
    form->reload();
    if (!form->Q_Inconsistencia->isEmpty())
        ui::showModal(form.get());
}

} // namespace korva::core
