-- Schema velqa_fis: companies and branches, chart of accounts, accounting
-- documents and the inconsistencies the online accounting finds in them.
-- Foreign keys are in 60_foreign_keys.sql; table and column comments are the
-- words the error messages use (velqa.pkg_erro__mensagem_erro).

CREATE TABLE velqa_fis.empresa (
    codigo_empresa            numeric(6) NOT NULL,
    razao_social              varchar(60) NOT NULL,
    nome_fantasia             varchar(40),
    cnpj                      varchar(18),
    cidade                    varchar(40),
    uf                        varchar(2),
    usa_plano_contas_espelho  varchar(1) NOT NULL DEFAULT 'N',
    contabilizacao_online     numeric(1) NOT NULL DEFAULT 0,
    logotipo                  bytea,
    CONSTRAINT pk_empresa PRIMARY KEY (codigo_empresa),
    CONSTRAINT ck_empresa_plano_espelho CHECK (usa_plano_contas_espelho IN ('S', 'N')),
    CONSTRAINT ck_empresa_contabilizacao_online CHECK (contabilizacao_online IN (0, 1))
);
COMMENT ON TABLE velqa_fis.empresa IS 'empresas';
COMMENT ON COLUMN velqa_fis.empresa.codigo_empresa IS 'código da empresa';
COMMENT ON COLUMN velqa_fis.empresa.razao_social IS 'razão social';
COMMENT ON COLUMN velqa_fis.empresa.contabilizacao_online IS 'contabilização on-line';
COMMENT ON CONSTRAINT ck_empresa_plano_espelho ON velqa_fis.empresa IS 'o uso do plano de contas espelho é S ou N';
COMMENT ON CONSTRAINT ck_empresa_contabilizacao_online ON velqa_fis.empresa IS 'a contabilização on-line vale 0 ou 1';

-- A head company's branches. The head company may name itself as a branch.
CREATE TABLE velqa_fis.filial (
    codigo_empresa         numeric(6) NOT NULL,
    codigo_empresa_filial  numeric(6) NOT NULL,
    codigo_filial          numeric(6) NOT NULL,
    ativo                  numeric(1) NOT NULL DEFAULT 1,
    coligada               numeric(1) NOT NULL DEFAULT 0,
    CONSTRAINT pk_filial PRIMARY KEY (codigo_empresa, codigo_empresa_filial),
    CONSTRAINT ck_filial_ativo CHECK (ativo IN (0, 1)),
    CONSTRAINT ck_filial_coligada CHECK (coligada IN (0, 1))
);
CREATE INDEX ix_filial_empresa_filial ON velqa_fis.filial (codigo_empresa_filial);
COMMENT ON TABLE velqa_fis.filial IS 'filiais das empresas';
COMMENT ON COLUMN velqa_fis.filial.codigo_empresa IS 'empresa matriz';
COMMENT ON COLUMN velqa_fis.filial.codigo_empresa_filial IS 'empresa filial';
COMMENT ON COLUMN velqa_fis.filial.codigo_filial IS 'código da filial';
COMMENT ON CONSTRAINT pk_filial ON velqa_fis.filial IS 'filial da empresa';
COMMENT ON CONSTRAINT ck_filial_ativo ON velqa_fis.filial IS 'a situação da filial vale 0 (inativa) ou 1 (ativa)';
COMMENT ON CONSTRAINT ck_filial_coligada ON velqa_fis.filial IS 'o indicador de coligada vale 0 ou 1';

CREATE TABLE velqa_fis.plano_contas_referencial (
    id_plano_contas_referencial  numeric(10) NOT NULL,
    codigo                       varchar(30) NOT NULL,
    descricao                    varchar(200) NOT NULL,
    CONSTRAINT pk_plano_contas_referencial PRIMARY KEY (id_plano_contas_referencial)
);
COMMENT ON TABLE velqa_fis.plano_contas_referencial IS 'plano de contas referencial';

-- Chart of accounts. The classification ("3.1.02.001") places an account in
-- the tree: its children are the accounts of the same company whose
-- classification continues it after a dot. Classifications compare byte by
-- byte (collation "C"), so the unique index also finds the children.
CREATE TABLE velqa_fis.conta_contabil (
    codigo_conta_contabil        numeric(10) NOT NULL,
    codigo_empresa               numeric(6) NOT NULL,
    conta                        numeric(10) NOT NULL,
    descricao                    varchar(100) NOT NULL,
    classificacao                varchar(30) COLLATE "C" NOT NULL,
    tipo_classificacao           varchar(1) NOT NULL,
    natureza_custo               varchar(1),
    ativa                        numeric(1) NOT NULL DEFAULT 1,
    codigo_conta_resultado       numeric(10),
    codigo_grupo_empenho         numeric(6),
    codigo_conta_destino         numeric(10),
    id_plano_contas_referencial  numeric(10),
    CONSTRAINT pk_conta_contabil PRIMARY KEY (codigo_conta_contabil),
    CONSTRAINT uk_conta_contabil_conta UNIQUE (codigo_empresa, conta),
    CONSTRAINT uk_conta_contabil_classificacao UNIQUE (codigo_empresa, classificacao),
    CONSTRAINT ck_conta_contabil_tipo CHECK (tipo_classificacao IN ('R', 'D', 'C', 'A', 'P')),
    CONSTRAINT ck_conta_contabil_natureza CHECK (natureza_custo IN ('D', 'I')),
    CONSTRAINT ck_conta_contabil_ativa CHECK (ativa IN (0, 1))
);
COMMENT ON TABLE velqa_fis.conta_contabil IS 'plano de contas';
COMMENT ON COLUMN velqa_fis.conta_contabil.codigo_conta_contabil IS 'conta contábil';
COMMENT ON COLUMN velqa_fis.conta_contabil.codigo_empresa IS 'empresa';
COMMENT ON COLUMN velqa_fis.conta_contabil.conta IS 'código reduzido da conta';
COMMENT ON COLUMN velqa_fis.conta_contabil.descricao IS 'descrição da conta';
COMMENT ON COLUMN velqa_fis.conta_contabil.classificacao IS 'classificação da conta';
COMMENT ON COLUMN velqa_fis.conta_contabil.tipo_classificacao IS 'tipo da conta';
COMMENT ON COLUMN velqa_fis.conta_contabil.natureza_custo IS 'natureza do custo';
COMMENT ON CONSTRAINT uk_conta_contabil_conta ON velqa_fis.conta_contabil IS 'código reduzido de conta';
COMMENT ON CONSTRAINT uk_conta_contabil_classificacao ON velqa_fis.conta_contabil IS 'classificação de conta';
COMMENT ON CONSTRAINT ck_conta_contabil_tipo ON velqa_fis.conta_contabil IS 'o tipo da conta é R (Receitas), D (Despesas), C (Custo), A (Ativo) ou P (Passivo)';
COMMENT ON CONSTRAINT ck_conta_contabil_natureza ON velqa_fis.conta_contabil IS 'a natureza do custo é D (Direto) ou I (Indireto)';
COMMENT ON CONSTRAINT ck_conta_contabil_ativa ON velqa_fis.conta_contabil IS 'a situação da conta vale 0 (inativa) ou 1 (ativa)';

-- Destinations of the ICMS rate tables: states and groups of states.
CREATE TABLE velqa_fis.regiao_uf (
    codigo_regiao_uf  varchar(5) NOT NULL,
    descricao         varchar(60) NOT NULL,
    CONSTRAINT pk_regiao_uf PRIMARY KEY (codigo_regiao_uf)
);
COMMENT ON TABLE velqa_fis.regiao_uf IS 'regiões e estados de destino';
COMMENT ON COLUMN velqa_fis.regiao_uf.codigo_regiao_uf IS 'região/UF';

-- Accounting documents and their entries, as the ERP's modules post them.
-- An open document ('A') is still checked by the online accounting.
CREATE TABLE velqa_fis.documento_contabil (
    codigo_empresa  numeric(6) NOT NULL,
    chave           numeric(10) NOT NULL,
    data            timestamp(0) NOT NULL,
    especie         varchar(30) NOT NULL,
    documento       varchar(30) NOT NULL,
    situacao        varchar(1) NOT NULL DEFAULT 'A',
    CONSTRAINT pk_documento_contabil PRIMARY KEY (codigo_empresa, chave),
    CONSTRAINT ck_documento_contabil_situacao CHECK (situacao IN ('A', 'F'))
);
CREATE INDEX ix_documento_contabil_data ON velqa_fis.documento_contabil (codigo_empresa, data);
COMMENT ON TABLE velqa_fis.documento_contabil IS 'documentos contábeis';
COMMENT ON COLUMN velqa_fis.documento_contabil.chave IS 'chave do documento';
COMMENT ON CONSTRAINT pk_documento_contabil ON velqa_fis.documento_contabil IS 'documento contábil';
COMMENT ON CONSTRAINT ck_documento_contabil_situacao ON velqa_fis.documento_contabil IS 'a situação do documento é A (aberto) ou F (fechado)';

CREATE TABLE velqa_fis.lancamento_contabil (
    codigo_empresa         numeric(6) NOT NULL,
    chave                  numeric(10) NOT NULL,
    sequencia              numeric(4) NOT NULL,
    codigo_conta_contabil  numeric(10) NOT NULL,
    debito_credito         varchar(1) NOT NULL,
    valor                  numeric(17,2) NOT NULL,
    historico              varchar(200),
    CONSTRAINT pk_lancamento_contabil PRIMARY KEY (codigo_empresa, chave, sequencia),
    CONSTRAINT ck_lancamento_contabil_dc CHECK (debito_credito IN ('D', 'C')),
    CONSTRAINT ck_lancamento_contabil_valor CHECK (valor >= 0)
);
CREATE INDEX ix_lancamento_contabil_conta ON velqa_fis.lancamento_contabil (codigo_conta_contabil);
COMMENT ON TABLE velqa_fis.lancamento_contabil IS 'lançamentos contábeis';
COMMENT ON COLUMN velqa_fis.lancamento_contabil.codigo_conta_contabil IS 'conta contábil';
COMMENT ON CONSTRAINT pk_lancamento_contabil ON velqa_fis.lancamento_contabil IS 'lançamento do documento';
COMMENT ON CONSTRAINT ck_lancamento_contabil_dc ON velqa_fis.lancamento_contabil IS 'o lançamento é D (débito) ou C (crédito)';
COMMENT ON CONSTRAINT ck_lancamento_contabil_valor ON velqa_fis.lancamento_contabil IS 'o valor do lançamento não pode ser negativo';

-- Inconsistencies recorded for the user who met them: private to the session
-- that recorded them (see velqa.velqa_session).
CREATE TABLE velqa_fis.inconsistencia_contabilizacao_dados (
    sessao          text NOT NULL DEFAULT velqa.session_id(),
    codigo_empresa  numeric(6),
    data            timestamp(0),
    chave           numeric(10),
    especie         varchar(30),
    documento       varchar(30),
    descricao_erro  varchar(2000)
);
CREATE INDEX ix_inconsistencia_contabilizacao_sessao ON velqa_fis.inconsistencia_contabilizacao_dados (sessao);
CREATE TRIGGER tg_inconsistencia_contabilizacao_sessao AFTER INSERT ON velqa_fis.inconsistencia_contabilizacao_dados
    FOR EACH STATEMENT EXECUTE FUNCTION velqa.registra_sessao();

CREATE VIEW velqa_fis.inconsistencia_contabilizacao WITH (security_barrier) AS
    SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
      FROM velqa_fis.inconsistencia_contabilizacao_dados
     WHERE sessao = velqa.session_id();
COMMENT ON VIEW velqa_fis.inconsistencia_contabilizacao IS 'inconsistências da contabilização';
