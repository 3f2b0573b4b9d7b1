#pragma once
// Decisions of the day planning, as plain functions: button states, the remarks of a
// sector's new manifest, the selection marks, the period widened to a planned manifest
// and which customer name the order grids show.
#include <QDate>
#include <QString>
#include <vector>

namespace korva::manifests::planejamento {

enum class SubAba { Romaneios, Pedidos };

struct BotoesPlanejamento {
    bool adicionarRomaneio = false;   // "+"
    bool adicionarPedidos = false;    // ">"
    bool removerPedidos = false;      // "<"
    bool recarregaPedidosRomaneio = false;
};
BotoesPlanejamento botoesPlanejamento(SubAba aba, bool setoresVazia, bool pedidosVazia, bool planejadosAberta,
                                      bool pedidosRomaneioVazia);

// Remarks of the manifest created for a sector: its code, " - ", its description.
QString observacoesSetor(const QString& codigo, const QString& descricao);

// "Selecionar Todos" (0), "Desmarcar Todos" (1), "Inverter Seleção" (2).
enum class ModoSelecao { Todos = 0, Nenhum = 1, Inverte = 2 };
int marcaSelecao(int atual, ModoSelecao modo);

// The list's period widened so that it holds the day.
struct Periodo {
    QDate inicial;
    QDate final_;
};
Periodo alargaPeriodo(const Periodo& p, const QDate& dia);

// "Nome Fantasia" shows the trade name and hides the company name; "Razão Social" the reverse.
struct ColunasCliente {
    bool fantasia = true;
    bool razaoSocial = false;
};
ColunasCliente colunasCliente(bool porRazaoSocial);

inline const QString semRomaneioSelecionado = QStringLiteral("Selecione um romaneio para antes de adicionar o pedido!");
inline const QString confirmaGeracao =
    QStringLiteral("Confirma a geração do(s) romaneio(s) para o(s) Setor(es) Selecionado(s)? ");
inline const QString selecioneRomaneioOperacao = QStringLiteral("Selecione um romaneio para realizar esta operação!");
inline const QString romaneioNaoLocalizado =
    QStringLiteral("Romaneio não localizado! Por favor abra a aba Romaneios e altere o romaneio desejado por esta aba.");

} // namespace korva::manifests::planejamento
