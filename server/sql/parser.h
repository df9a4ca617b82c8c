#pragma once

// The client's dialect of SQL, which is all that the parser accepts. Keywords and names are written in any case.
//
//   statement  := select | insert | update | delete | if | call, with at most one ";" after it
//   select     := member { UNION [ALL] member } [ORDER BY order {, order}]
//   member     := SELECT [DISTINCT] [TOP whole] item {, item} [FROM from {, from}] [WHERE condition]
//                 [GROUP BY expression {, expression}] [HAVING condition]
//   item       := * | name.* | expression [[AS] alias]
//   from       := source { [INNER] JOIN source ON condition | LEFT [OUTER] JOIN source ON condition }
//   source     := table [[AS] alias] | ( select ) [AS] alias
//   order      := whole | alias | expression [ASC | DESC]
//   insert     := INSERT [INTO] table [( column {, column} )] ( VALUES row {, row} | select )
//   row        := ( value {, value} ), each value a literal, -number, NULL, getDate() or newid()
//   update     := UPDATE table SET [name.]column = expression {, ...} [FROM from {, from}] [WHERE condition]
//   delete     := DELETE [FROM] table [WHERE condition]
//   if         := IF [NOT] EXISTS ( select ) statement [ELSE statement]
//   call       := [EXEC | EXECUTE] procedure [literal {, literal}]
//   condition  := condition OR condition | condition AND condition | NOT condition | ( condition )
//                 | expression (= | <> | != | < | <= | > | >=) expression | expression [NOT] LIKE expression
//                 | expression [NOT] BETWEEN expression AND expression | expression [NOT] IN ( select | list )
//                 | expression IS [NOT] NULL | EXISTS ( select )
//   expression := expression (+ | - | * | /) expression | - expression | ( expression ) | ( select )
//                 | 'text' | number | NULL | [name.]column | getDate() | newid() | Left(e, whole)
//                 | Right(e, whole) | convert(char(8), e, 112) | count(*) | count([DISTINCT] e)
//                 | (sum | min | max | avg)([DISTINCT] e)
//
// Comments, quoted names, variables and every other keyword are refused.

#include "server/sql/syntax.h"

namespace pellora::server::sql {

/// Throws Error, saying where, at what the dialect does not have, at a statement nested too deep, and at a second
/// statement.
syntax::Statement Parse(const QString& text);

} // namespace pellora::server::sql
