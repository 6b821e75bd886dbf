-- The class's login on a server that already has the schema (scripts/class-schema) and
-- TB100: run as the database's owner, with the class password as a psql variable:
--
--   psql -v class_password='…' -d feihualing -f classround/sql/class-login.sql
--
-- The class may call the round's functions and read TB100, nothing else.
-- SPDX-License-Identifier: GPL-3.0-or-later
\set ON_ERROR_STOP on
SELECT format('CREATE ROLE fhl_class LOGIN PASSWORD %L IN ROLE fhl_class_player', :'class_password')
WHERE NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'fhl_class')
\gexec
SELECT format('ALTER ROLE fhl_class LOGIN PASSWORD %L', :'class_password')
\gexec
SET client_min_messages = warning;
GRANT fhl_class_player TO fhl_class;
SELECT format('GRANT CONNECT ON DATABASE %I TO fhl_class', current_database())
\gexec
SELECT 'GRANT SELECT ON tb100 TO fhl_class' WHERE to_regclass('tb100') IS NOT NULL
\gexec
