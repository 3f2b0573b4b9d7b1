#pragma once
// Decisions of the load-assembly screen, as plain functions.
#include <QColor>
#include <QDate>
#include <QString>

namespace korva::manifests::montagem {

// "Montagem do Romaneio 123- Integrado pelo ..." (the description only when not blank).
QString tituloMontagem(double numeroRomaneio, const QString& descricaoRoteirizacao);
QString avisoRoteirizado(const QString& roteirizador);

// Which list the add buttons work on.
enum class ModoAdicao { Reentregas, Avulso, Setores };
QString mensagemSemSelecao(ModoAdicao modo, bool montados);
QString mensagemRemoverSemSelecao();

struct Botoes {
    bool adiciona = false, remove = false, itens = false;
};
// Buttons after a list or the load was read.
Botoes habilitaBotoes(bool permiteAlterar, bool abaSetor, bool listaTemLinhas, bool setorTemLinhas,
                      bool permitiAdicionarPedido, bool cargaTemLinhas);

// Text colour of a row that is not the focused one.
QColor corLinha(int feriadoCidade, const QDate& preferencia, const QDate& hoje, int faturamentoAntecipado, bool carga);
// The focused row of the order grids: white text on navy.
QColor corLinhaFocadaTexto();
QColor corLinhaFocadaFundo();

} // namespace korva::manifests::montagem
