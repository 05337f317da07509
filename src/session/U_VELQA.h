#pragma once
// Routines the windows share: server date, current company and its name and
// logo, database user, next sequence value, one-row look-ups by key, the
// unsaved-changes test, enabling or locking a container's controls, IIF, and
// the reading of the host's session parameters. Each routine that touches the
// database runs one statement on a short-lived query on Data_Base.

#include "Param.h"

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

class QWidget;
namespace data { class Query; }

//! An ordered list of named values (BuscaRegistro's result).
using TParams = std::vector<data::Param>;

QDateTime DataServidor();
//! Current company of the session, as a 32-bit integer.
QVariant EmpresaAtual();
//! The company's name with the letters a-z in capitals; "<Todas>" for 0 or less.
QString NomeEmpresa(double codigo_empresa);
//! Logo of the current company; none when there is none or it is unreadable.
std::optional<QImage> LogotipoEmpresa();
QString UsuarioBanco();
//! Next value of a sequence; "Sequence <name> não existe!" when it cannot be read.
double ProximaSequencia(const QString &sequencia);
//! First column of the first row of T where K = key (and the extra condition); Null when none.
QVariant BuscaCampo(const QString &tabela, const QString &campo, const QString &chave,
                    const QString &condicao, const QVariant &valor);
//! The columns of the first such row as a parameter list of texts; none when no row.
std::unique_ptr<TParams> BuscaRegistro(const QString &tabela, const QString &campos, const QString &chave,
                                       const QString &condicao, const QVariant &valor);
//! True when the query's current record holds unsaved changes.
bool DataSetAlterado(const data::Query *query);
//! Enables (E true) or locks the controls inside a container, children first.
void HabilitaControles(QWidget *container, bool habilitar);
//! T when the condition converts to true, else F. A Null condition is an error.
QVariant IIF(const QVariant &condicao, const QVariant &verdadeiro, const QVariant &falso);
//! The host's "*BDE*" session rows as NAME=VALUE lines (CR LF after each); the rows are deleted.
QString CarregaParametrosSessao();
