#pragma once
// Statements of the transshipment manifest detail: its orders, the search lists of its code
// fields and the reads of their exit checks.
#include "platform/db/value.h"
#include <QString>
#include <QStringList>

namespace korva::manifests::transbordo {

// Parameter SEQUENCIAL_ROMANEIO: the child's orders with their client, by order number.
QStringList pedidoTransbordoSql();

// Search lists (the word search binds :WordSearch; the vehicles are listed by
// pesquisaTodosVeiculosSql, inactive ones too).
QString pesquisaTransportadoraTransbordoSql();
QString pesquisaTodosFuncionariosSql();

// A carrier with what the child needs of it for a company: name, whether its entity is
// active, its registered plate and whether it has a transshipment freight method.
struct TransportadoraTransbordo {
    bool found = false;
    QString razaoSocial, placa, uf;
    bool entidadeAtiva = false;
    bool metodoFrete = false;
};
TransportadoraTransbordo leTransportadoraTransbordo(qint64 transportadora, qint64 empresa);

// A vehicle with its default crew: the description (30 characters), its plate, and the crew
// row's codes, each 0 unless it names an employee.
struct VeiculoTransbordo {
    QString descricao, placa, uf;
    bool linha = false;          // the vehicle has a crew row
    qint64 motorista = 0, entregador = 0;
    QString placaTripulacao;     // the plate as the crew lookup gives it ("-" turned into a blank)
};
VeiculoTransbordo leVeiculoTransbordo(qint64 veiculo);

// Whether an employee's entity is active (no employee or no entity: not active).
bool funcionarioAtivo(qint64 codigo);

} // namespace korva::manifests::transbordo
