-- Volume data of the order entry: the benchmark user belongs to every sales team and sees the
-- team's orders (every volume order is a team order).
SET client_min_messages = warning;
INSERT INTO korva_ven.equipe_venda_usuario (id_equipe_venda, username, visualiza_pedido_equipe)
SELECT e.id_equipe_venda, 'KORVA_APP', 1 FROM korva_ven.equipe_venda e
 WHERE NOT EXISTS (SELECT 1 FROM korva_ven.equipe_venda_usuario u
                    WHERE u.id_equipe_venda = e.id_equipe_venda AND u.username = 'KORVA_APP');
UPDATE korva_ven.equipe_venda_usuario SET visualiza_pedido_equipe = 1 WHERE username = 'KORVA_APP';
