-- Schemas of the host ERP that the costing module reads and writes.
CREATE SCHEMA velqa;
CREATE SCHEMA velqa_cst;
CREATE SCHEMA velqa_fis;
CREATE SCHEMA velqa_ger;
CREATE SCHEMA velqa_ven;
CREATE SCHEMA velqa_pcp;
CREATE SCHEMA velqa_mat;
