-- Privileges of velqa_user, the role the module works with. The module reads
-- the master data of the other modules, writes only its own costing tables,
-- the cost nature of accounts and the type and group of cost objects, and
-- uses the session-private views. The base tables behind those views are
-- reachable by no one but their owner.

REVOKE ALL ON ALL FUNCTIONS IN SCHEMA velqa, velqa_cst, velqa_fis, velqa_ger FROM PUBLIC;
GRANT USAGE ON SCHEMA velqa, velqa_cst, velqa_fis, velqa_ger, velqa_ven, velqa_pcp, velqa_mat TO velqa_user;
GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA velqa, velqa_cst, velqa_fis, velqa_ger TO velqa_user;
GRANT SELECT ON public.dual TO PUBLIC;

GRANT SELECT ON velqa.config_velqa, velqa.usuario_permissao TO velqa_user;
GRANT SELECT, INSERT, UPDATE, DELETE ON velqa.velqa_session TO velqa_user;

GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA velqa_cst TO velqa_user;
REVOKE ALL ON velqa_cst.base_custo_referencia_tmp_dados FROM velqa_user;
GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA velqa_cst TO velqa_user;

GRANT SELECT ON ALL TABLES IN SCHEMA velqa_fis, velqa_ger, velqa_ven, velqa_pcp, velqa_mat TO velqa_user;
REVOKE ALL ON velqa_fis.inconsistencia_contabilizacao_dados FROM velqa_user;
GRANT SELECT, INSERT, DELETE ON velqa_fis.inconsistencia_contabilizacao TO velqa_user;
GRANT UPDATE (natureza_custo) ON velqa_fis.conta_contabil TO velqa_user;
GRANT UPDATE (tipo_custo, id_grupo_rateio) ON velqa_ger.objeto_custo TO velqa_user;
