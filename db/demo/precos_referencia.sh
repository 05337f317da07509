#!/usr/bin/env bash
# Makes the demo price sheet precos_referencia.{csv,xls,xlsx,ods}: titles in
# row 1, then product code, description and reference price (the prices of
# period 224, unit 2's open period, raised 4%, plus 30 products the period has
# no price for yet). Reads a database loaded with `scripts/load-db --demo`
# (libpq environment); the spreadsheet files are converted from the csv by
# LibreOffice (Debian package libreoffice-calc-nogui), codes and prices as
# numbers.
set -euo pipefail
cd "$(dirname "$0")"

psql -XAtq -F';' > precos_referencia.csv <<'SQL'
SELECT 'CODIGO', 'PRODUTO', 'PRECO'
UNION ALL
SELECT codigo, descricao, preco FROM (
    SELECT p.codigo_produto AS codigo, p.descricao,
           replace(to_char(round(r.preco_unitario * 1.04, 2), 'FM999990.00'), '.', ',') AS preco
      FROM velqa_cst.base_custo_referencia r
      JOIN velqa_ven.produto p ON p.sequencial_produto = r.id_produto
     WHERE r.id_base_custo = 224
    UNION ALL
    SELECT p.codigo_produto, p.descricao,
           replace(to_char(round(10 + (p.sequencial_produto % 97) * 0.37, 2), 'FM999990.00'), '.', ',')
      FROM velqa_ven.produto p
     WHERE p.sequencial_produto IN (SELECT (b - 1) * 50 + v + 1
                                      FROM generate_series(1, 15) b, generate_series(4, 5) v)
     ORDER BY 1) linhas;
SQL

profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
# separator ';', quote '"', UTF-8, from line 1, column types standard/text/standard, Portuguese (Brazil)
filter='CSV:59,34,76,1,1/1/2/2/3/1,1046'
for target in 'xls:MS Excel 97' 'xlsx:Calc MS Excel 2007 XML' 'ods:calc8'; do
    soffice -env:UserInstallation="file://$profile" --headless --infilter="$filter" \
        --convert-to "$target" --outdir . precos_referencia.csv >/dev/null
done
