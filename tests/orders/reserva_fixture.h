#pragma once
// Stock for the reservation tests: company 1's warehouse 1 with the cold rooms 1 (for sale),
// 2 (not for sale) and 3 (company 1's separation room), warehouse 2 of company 3 (no parameters,
// cold room 4), addresses 11 (room 1), 12 (room 2), 13 (room 3), 14 (room 4) and 15 (room 1);
// product 1 a main product resting 24 hours after production. `pallet` adds a pallet with boxes.
#include <QString>

namespace korva::test {

inline QString estoqueReserva()
{
    return QStringLiteral(R"SQL(
UPDATE korva_ven.produto SET principal = 1, tempo_incubacao = 24 WHERE sequencial_produto = 1;
UPDATE korva_ven.parametros SET id_camara_separacao = 3 WHERE codigo_empresa = 1;
INSERT INTO korva_mat.almoxarifado (codigo_almoxarifado, descricao, codigo_empresa) VALUES (1, 'CENTRAL', 1), (2, 'TERCEIRO', 3);
INSERT INTO korva_mat.camara (codigo_camara, descricao, nao_disponivel_venda)
  VALUES (1, 'CAMARA 1', 0), (2, 'CAMARA BLOQUEADA', 1), (3, 'SEPARACAO', 0), (4, 'CAMARA TERCEIRO', 0);
INSERT INTO korva_mat.endereco_almoxarifado (id_endereco_almoxarifado, descricao, id_camara, codigo_almoxarifado)
  VALUES (11, 'RUA A-01', 1, 1), (12, 'RUA B-01', 2, 1), (13, 'SEP-01', 3, 1), (14, 'TER-01', 4, 2), (15, 'RUA A-02', 1, 1);
)SQL");
}

// Pallet `id` ('C', at `endereco`) with `caixas` boxes of product 1 numbered id*100+1.., produced
// `dias` days ago (box keys the same as their numbers).
inline QString pallet(int id, int caixas, int endereco = 11, int dias = 3)
{
    return QStringLiteral("INSERT INTO korva_pcp.pallet (id_pallet, situacao, id_endereco_almoxarifado) VALUES (%1, 'C', %3);"
                          "INSERT INTO korva_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, id_pallet,"
                          " data_producao, data_validade, quantidade, expedido, cancelado)"
                          " SELECT %1 * 100 + g, lpad((%1 * 100 + g)::text, 6, '0'), 1, %1,"
                          " localtimestamp - interval '%4 days' + g * interval '1 minute', localtimestamp + interval '60 days', 1, 0, 0"
                          " FROM generate_series(1, %2) g;")
        .arg(id)
        .arg(caixas)
        .arg(endereco)
        .arg(dias);
}

} // namespace korva::test
