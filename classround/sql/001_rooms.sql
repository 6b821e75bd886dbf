-- The class round (全班对诗), version 1: rooms, seats and the lines said in them.
-- SPDX-License-Identifier: GPL-3.0-or-later
--
-- Players never touch a table: every change and every read goes through the functions
-- below (SECURITY DEFINER, fixed search_path), which check the room's code, the caller's
-- token, whose turn it is and the server's clock. The role fhl_class_player may call them
-- and nothing else. Tokens are kept as SHA-256 hashes only; a function that refuses a call
-- writes why into refusals and changes nothing else.
--
-- Applied once per database by scripts/class-schema, in one transaction, as the role that
-- is to own the schema (not the players' role).

CREATE SCHEMA fhl_class;
REVOKE ALL ON SCHEMA fhl_class FROM PUBLIC;

DO $$
BEGIN
  CREATE ROLE fhl_class_player NOLOGIN;
EXCEPTION WHEN duplicate_object OR unique_violation THEN
  NULL; -- another database of the cluster made it already (or is making it now)
END
$$;
GRANT USAGE ON SCHEMA fhl_class TO fhl_class_player;

CREATE TABLE fhl_class.schema_version (version integer NOT NULL);
INSERT INTO fhl_class.schema_version VALUES (1);

CREATE TABLE fhl_class.rooms (
  id bigserial PRIMARY KEY,
  code text NOT NULL,
  teacher_hash bytea NOT NULL,
  keyword_mode boolean NOT NULL,
  keyword text NOT NULL,
  theme text NOT NULL,
  source integer NOT NULL CHECK (source BETWEEN 0 AND 4),
  countdown_seconds integer NOT NULL CHECK (countdown_seconds BETWEEN 0 AND 600),
  teams integer NOT NULL CHECK (teams = 0 OR teams BETWEEN 2 AND 4),
  state text NOT NULL DEFAULT 'waiting' CHECK (state IN ('waiting', 'playing', 'paused', 'ended')),
  turn_seat bigint,
  turn_started timestamptz,
  -- While paused: how much of the current turn had gone.
  turn_used interval,
  last_number integer NOT NULL DEFAULT 0,
  created timestamptz NOT NULL DEFAULT now()
);
-- A code names one open room; an ended room's code may be drawn again.
CREATE UNIQUE INDEX rooms_open_code ON fhl_class.rooms (code) WHERE state <> 'ended';

CREATE TABLE fhl_class.seats (
  id bigserial PRIMARY KEY,
  room_id bigint NOT NULL REFERENCES fhl_class.rooms ON DELETE CASCADE,
  position integer NOT NULL,
  name text NOT NULL,
  token_hash bytea NOT NULL UNIQUE,
  team integer NOT NULL DEFAULT 0,
  score integer NOT NULL DEFAULT 0,
  state text NOT NULL DEFAULT 'in' CHECK (state IN ('in', 'out', 'removed')),
  last_seen timestamptz NOT NULL DEFAULT now(),
  UNIQUE (room_id, position),
  UNIQUE (room_id, name)
);
ALTER TABLE fhl_class.rooms
  ADD FOREIGN KEY (turn_seat) REFERENCES fhl_class.seats DEFERRABLE INITIALLY DEFERRED;

-- Everything that happened in a room, numbered from 1: lines said (kind 'line', with their
-- key) and the round's events (joins, start, pause, time up, removal, end; key null).
CREATE TABLE fhl_class.lines (
  room_id bigint NOT NULL REFERENCES fhl_class.rooms ON DELETE CASCADE,
  number integer NOT NULL,
  kind text NOT NULL CHECK (kind IN ('line', 'join', 'start', 'pause', 'timeout', 'absent',
                                     'remove', 'end')),
  seat_id bigint REFERENCES fhl_class.seats ON DELETE CASCADE,
  text text NOT NULL DEFAULT '',
  key text,
  said_at timestamptz NOT NULL DEFAULT clock_timestamp(),
  PRIMARY KEY (room_id, number),
  -- Two players sending the same line at once cannot both score.
  UNIQUE (room_id, key)
);

CREATE TABLE fhl_class.refusals (
  id bigserial PRIMARY KEY,
  at timestamptz NOT NULL DEFAULT clock_timestamp(),
  caller text NOT NULL DEFAULT session_user,
  action text NOT NULL,
  room_code text,
  reason text NOT NULL,
  detail text
);

-- How long a seat may stay unseen, on its turn with no countdown, before the round moves on.
CREATE FUNCTION fhl_class.absent_after() RETURNS interval
LANGUAGE sql IMMUTABLE AS $$ SELECT interval '30 seconds' $$;

CREATE FUNCTION fhl_class.hash_token(p_token text) RETURNS bytea
LANGUAGE sql IMMUTABLE AS $$ SELECT sha256(convert_to(coalesce(p_token, ''), 'UTF8')) $$;

CREATE FUNCTION fhl_class.new_token() RETURNS text
LANGUAGE sql VOLATILE AS $$
  SELECT replace(gen_random_uuid()::text || gen_random_uuid()::text, '-', '')
$$;

-- Writes a refusal and returns its reason, for the caller to hand back.
CREATE FUNCTION fhl_class.refuse(p_action text, p_code text, p_reason text, p_detail text)
RETURNS text
LANGUAGE plpgsql
SET search_path = pg_catalog, fhl_class, pg_temp
AS $$
BEGIN
  INSERT INTO fhl_class.refusals (action, room_code, reason, detail)
  VALUES (p_action, left(p_code, 32), p_reason, left(p_detail, 200));
  RAISE LOG 'fhl_class: % refused (%): room %', p_action, p_reason, left(p_code, 32);
  RETURN p_reason;
END
$$;

-- Whether a text is one the game can hold: code page 936, no control characters.
CREATE FUNCTION fhl_class.gbk_text(p_text text) RETURNS boolean
LANGUAGE plpgsql IMMUTABLE
SET search_path = pg_catalog, fhl_class, pg_temp
AS $$
BEGIN
  IF p_text ~ '[[:cntrl:]]' THEN
    RETURN false;
  END IF;
  PERFORM convert_to(p_text, 'GBK');
  RETURN true;
EXCEPTION WHEN untranslatable_character OR character_not_in_repertoire THEN
  RETURN false;
END
$$;

-- A player's name: 1 to 16 characters of code page 936: Han characters, Latin letters and
-- digits (full-width too), spaces and the marks of names (· - _ .); no quotes, brackets or
-- other signs a query or a screen could take for markup.
CREATE FUNCTION fhl_class.valid_name(p_name text) RETURNS boolean
LANGUAGE sql IMMUTABLE
SET search_path = pg_catalog, fhl_class, pg_temp
AS $$
  SELECT p_name IS NOT NULL AND char_length(p_name) BETWEEN 1 AND 16
     AND btrim(p_name) = p_name
     AND p_name ~ '^[A-Za-z0-9 ·._\-\u3007\u3400-\u9fff\uf900-\ufaff\uff10-\uff19\uff21-\uff3a\uff41-\uff5a]+$'
     AND fhl_class.gbk_text(p_name)
$$;

CREATE FUNCTION fhl_class.notify(p_room bigint, p_code text, p_number integer) RETURNS void
LANGUAGE sql
SET search_path = pg_catalog, fhl_class, pg_temp
AS $$ SELECT pg_notify('fhl_room_' || p_code, p_code || ' ' || p_number) $$;

-- Appends an entry to a room's history and tells its channel.
CREATE FUNCTION fhl_class.append(p_room fhl_class.rooms, p_kind text, p_seat bigint,
                                 p_text text, p_key text) RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, fhl_class, pg_temp
AS $$
DECLARE
  v_number integer;
BEGIN
  UPDATE fhl_class.rooms SET last_number = last_number + 1 WHERE id = p_room.id
  RETURNING last_number INTO v_number;
  INSERT INTO fhl_class.lines (room_id, number, kind, seat_id, text, key)
  VALUES (p_room.id, v_number, p_kind, p_seat, p_text, p_key);
  PERFORM fhl_class.notify(p_room.id, p_room.code, v_number);
  RETURN v_number;
END
$$;

-- The seat after p_after in the order of play that is still in, or null. Without teams the
-- order is the joining order; with teams the teams take turns (the first of each team, then
-- the second of each, and so on), counting the seats not removed (and p_after itself, so
-- that the turn goes on from a seat just removed).
CREATE FUNCTION fhl_class.next_seat(p_room bigint, p_after bigint) RETURNS bigint
LANGUAGE sql STABLE
SET search_path = pg_catalog, fhl_class, pg_temp
AS $$
  WITH ordered AS (
    SELECT s.id, s.state,
           row_number() OVER (ORDER BY rank_in_team, s.team, s.position) AS ord
    FROM (SELECT s.*, row_number() OVER (PARTITION BY s.team ORDER BY s.position) AS rank_in_team
          FROM fhl_class.seats s
          WHERE s.room_id = p_room AND (s.state <> 'removed' OR s.id = p_after)) s
  ), here AS (
    SELECT coalesce((SELECT ord FROM ordered WHERE id = p_after), 0) AS ord
  )
  SELECT o.id FROM ordered o, here h
  WHERE o.state = 'in'
  ORDER BY (o.ord <= h.ord), o.ord
  LIMIT 1
$$;

-- Hands the turn on from the current seat; ends the round when nobody is left.
CREATE FUNCTION fhl_class.pass_turn(p_room fhl_class.rooms) RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, fhl_class, pg_temp
AS $$
DECLARE
  v_next bigint := fhl_class.next_seat(p_room.id, p_room.turn_seat);
BEGIN
  IF v_next IS NULL THEN
    UPDATE fhl_class.rooms SET state = 'ended', turn_seat = NULL, turn_started = NULL
    WHERE id = p_room.id;
    PERFORM fhl_class.append(p_room, 'end', NULL, '', NULL);
  ELSE
    UPDATE fhl_class.rooms SET turn_seat = v_next, turn_started = clock_timestamp()
    WHERE id = p_room.id;
  END IF;
END
$$;

-- When the current seat's time is out by the server's clock (or it has been away with no
-- countdown), it leaves the round and the turn moves on. True when that happened.
CREATE FUNCTION fhl_class.expire_turn(p_room fhl_class.rooms) RETURNS boolean
LANGUAGE plpgsql
SET search_path = pg_catalog, fhl_class, pg_temp
AS $$
DECLARE
  v_seen timestamptz;
  v_kind text;
BEGIN
  IF p_room.state <> 'playing' OR p_room.turn_seat IS NULL THEN
    RETURN false;
  END IF;
  IF p_room.countdown_seconds > 0 THEN
    IF clock_timestamp() < p_room.turn_started + make_interval(secs => p_room.countdown_seconds) THEN
      RETURN false;
    END IF;
    v_kind := 'timeout';
  ELSE
    SELECT last_seen INTO v_seen FROM fhl_class.seats WHERE id = p_room.turn_seat;
    IF clock_timestamp() < greatest(v_seen, p_room.turn_started) + fhl_class.absent_after() THEN
      RETURN false;
    END IF;
    v_kind := 'absent';
  END IF;
  UPDATE fhl_class.seats SET state = 'out' WHERE id = p_room.turn_seat;
  PERFORM fhl_class.append(p_room, v_kind, p_room.turn_seat, '', NULL);
  PERFORM fhl_class.pass_turn(p_room);
  RETURN true;
END
$$;

-- The teacher opens a room: returns its code and the teacher's token (shown to nobody).
CREATE FUNCTION fhl_class.open_room(p_keyword_mode boolean, p_keyword text, p_theme text,
                                    p_source integer, p_countdown integer, p_teams integer,
                                    OUT ok boolean, OUT reason text, OUT code text,
                                    OUT token text)
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, fhl_class, pg_temp
AS $$
DECLARE
  v_rule text := CASE WHEN p_keyword_mode THEN p_keyword ELSE p_theme END;
BEGIN
  ok := false;
  IF p_keyword_mode IS NULL OR v_rule IS NULL OR char_length(v_rule) NOT BETWEEN 1 AND 16
     OR NOT fhl_class.gbk_text(v_rule)
     OR char_length(coalesce(p_keyword, '')) > 16 OR char_length(coalesce(p_theme, '')) > 16 THEN
    reason := fhl_class.refuse('open_room', NULL, 'bad rule', v_rule);
    RETURN;
  END IF;
  IF p_source IS NULL OR p_source NOT BETWEEN 0 AND 4
     OR p_countdown IS NULL OR p_countdown NOT BETWEEN 0 AND 600
     OR p_teams IS NULL OR NOT (p_teams = 0 OR p_teams BETWEEN 2 AND 4) THEN
    reason := fhl_class.refuse('open_room', NULL, 'bad setting',
                               format('%s %s %s', p_source, p_countdown, p_teams));
    RETURN;
  END IF;
  token := fhl_class.new_token();
  FOR attempt IN 1..20 LOOP
    code := lpad((floor(random() * 1000000))::integer::text, 6, '0');
    BEGIN
      INSERT INTO fhl_class.rooms (code, teacher_hash, keyword_mode, keyword, theme, source,
                                   countdown_seconds, teams)
      VALUES (code, fhl_class.hash_token(token), p_keyword_mode, coalesce(p_keyword, ''),
              coalesce(p_theme, ''), p_source, p_countdown, p_teams);
      ok := true;
      RETURN;
    EXCEPTION WHEN unique_violation THEN
      NULL; -- the code is taken by an open room: draw again
    END;
  END LOOP;
  code := NULL;
  token := NULL;
  reason := 'no free code';
END
$$;

-- The room with this code (the open one, else the last that ended), locked for the caller's
-- transaction; null when none.
CREATE FUNCTION fhl_class.lock_room(p_code text) RETURNS fhl_class.rooms
LANGUAGE sql
SET search_path = pg_catalog, fhl_class, pg_temp
AS $$
  SELECT r FROM fhl_class.rooms r
  WHERE r.code = p_code
  ORDER BY r.state = 'ended', r.created DESC
  LIMIT 1
  FOR UPDATE
$$;

-- A student joins an open room with its code and a name; returns the seat's token.
CREATE FUNCTION fhl_class.join_room(p_code text, p_name text,
                                    OUT ok boolean, OUT reason text, OUT token text,
                                    OUT seat integer)
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, fhl_class, pg_temp
AS $$
DECLARE
  v_room fhl_class.rooms;
  v_seat bigint;
BEGIN
  ok := false;
  v_room := fhl_class.lock_room(p_code);
  IF v_room.id IS NULL THEN
    reason := fhl_class.refuse('join_room', p_code, 'no such room', NULL);
    RETURN;
  END IF;
  IF v_room.state = 'ended' THEN
    reason := fhl_class.refuse('join_room', p_code, 'round ended', NULL);
    RETURN;
  END IF;
  IF NOT fhl_class.valid_name(p_name) THEN
    reason := fhl_class.refuse('join_room', p_code, 'bad name', p_name);
    RETURN;
  END IF;
  IF EXISTS (SELECT 1 FROM fhl_class.seats WHERE room_id = v_room.id AND name = p_name) THEN
    reason := fhl_class.refuse('join_room', p_code, 'name taken', p_name);
    RETURN;
  END IF;
  SELECT coalesce(max(position), 0) + 1 INTO seat FROM fhl_class.seats WHERE room_id = v_room.id;
  IF seat > 200 THEN
    reason := fhl_class.refuse('join_room', p_code, 'room full', NULL);
    seat := NULL;
    RETURN;
  END IF;
  token := fhl_class.new_token();
  INSERT INTO fhl_class.seats (room_id, position, name, token_hash, team)
  VALUES (v_room.id, seat, p_name, fhl_class.hash_token(token),
          CASE WHEN v_room.teams > 0 THEN (seat - 1) % v_room.teams + 1 ELSE 0 END)
  RETURNING id INTO v_seat;
  PERFORM fhl_class.append(v_room, 'join', v_seat, p_name, NULL);
  ok := true;
END
$$;

-- Who calls: the teacher (seat 0) or a seat of the room, by token; null when neither.
CREATE FUNCTION fhl_class.caller_seat(p_room fhl_class.rooms, p_token text) RETURNS bigint
LANGUAGE sql STABLE
SET search_path = pg_catalog, fhl_class, pg_temp
AS $$
  SELECT CASE WHEN p_room.teacher_hash = fhl_class.hash_token(p_token) THEN 0
              ELSE (SELECT id FROM fhl_class.seats
                    WHERE room_id = p_room.id AND token_hash = fhl_class.hash_token(p_token)
                      AND state <> 'removed') END
$$;

-- A seat (or the teacher) comes back after a drop, or says it is still there.
CREATE FUNCTION fhl_class.rejoin(p_code text, p_token text,
                                 OUT ok boolean, OUT reason text, OUT seat integer)
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, fhl_class, pg_temp
AS $$
DECLARE
  v_room fhl_class.rooms;
  v_seat bigint;
BEGIN
  ok := false;
  SELECT * INTO v_room FROM fhl_class.rooms WHERE code = p_code
  ORDER BY state = 'ended', created DESC LIMIT 1;
  v_seat := fhl_class.caller_seat(v_room, p_token);
  IF v_room.id IS NULL OR v_seat IS NULL THEN
    reason := fhl_class.refuse('rejoin', p_code, 'not a seat of this room', NULL);
    RETURN;
  END IF;
  IF v_seat = 0 THEN
    seat := 0;
  ELSE
    UPDATE fhl_class.seats SET last_seen = clock_timestamp() WHERE id = v_seat
    RETURNING position INTO seat;
  END IF;
  ok := true;
END
$$;

-- A line said by the seat whose turn it is. The client has checked the verse against the
-- poems; here: the turn, the clock, the form of the text and that it was not said before.
-- Returns the line's number in the room's history.
CREATE FUNCTION fhl_class.say_line(p_code text, p_token text, p_line text,
                                   OUT ok boolean, OUT reason text, OUT number integer)
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, fhl_class, pg_temp
AS $$
DECLARE
  v_room fhl_class.rooms;
  v_seat bigint;
BEGIN
  ok := false;
  v_room := fhl_class.lock_room(p_code);
  v_seat := fhl_class.caller_seat(v_room, p_token);
  IF v_room.id IS NULL OR v_seat IS NULL OR v_seat = 0 THEN
    reason := fhl_class.refuse('say_line', p_code, 'not a seat of this room', NULL);
    RETURN;
  END IF;
  UPDATE fhl_class.seats SET last_seen = clock_timestamp() WHERE id = v_seat;
  IF p_line IS NULL OR char_length(p_line) NOT BETWEEN 1 AND 16 THEN
    reason := fhl_class.refuse('say_line', p_code, 'bad line', left(p_line, 40));
    RETURN;
  END IF;
  IF NOT fhl_class.gbk_text(p_line) THEN
    reason := fhl_class.refuse('say_line', p_code, 'bad line', left(p_line, 40));
    RETURN;
  END IF;
  IF v_room.state <> 'playing' THEN
    reason := fhl_class.refuse('say_line', p_code, 'not playing', v_room.state);
    RETURN;
  END IF;
  IF fhl_class.expire_turn(v_room) THEN
    reason := fhl_class.refuse('say_line', p_code, 'time up', NULL);
    ok := false;
    RETURN;
  END IF;
  IF v_room.turn_seat IS DISTINCT FROM v_seat THEN
    reason := fhl_class.refuse('say_line', p_code, 'not your turn', NULL);
    RETURN;
  END IF;
  BEGIN
    number := fhl_class.append(v_room, 'line', v_seat, p_line, lower(p_line));
  EXCEPTION WHEN unique_violation THEN
    reason := fhl_class.refuse('say_line', p_code, 'already said', p_line);
    number := NULL;
    RETURN;
  END;
  UPDATE fhl_class.seats SET score = score + 1 WHERE id = v_seat;
  PERFORM fhl_class.pass_turn(v_room);
  ok := true;
END
$$;

-- Moves a round on whose current seat's time is out; any seat or the teacher may ask.
CREATE FUNCTION fhl_class.tick(p_code text, p_token text, OUT ok boolean, OUT reason text,
                               OUT moved boolean)
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, fhl_class, pg_temp
AS $$
DECLARE
  v_room fhl_class.rooms;
  v_seat bigint;
BEGIN
  ok := false;
  moved := false;
  v_room := fhl_class.lock_room(p_code);
  v_seat := fhl_class.caller_seat(v_room, p_token);
  IF v_room.id IS NULL OR v_seat IS NULL THEN
    reason := fhl_class.refuse('tick', p_code, 'not a seat of this room', NULL);
    RETURN;
  END IF;
  IF v_seat <> 0 THEN
    UPDATE fhl_class.seats SET last_seen = clock_timestamp() WHERE id = v_seat;
  END IF;
  moved := fhl_class.expire_turn(v_room);
  ok := true;
END
$$;

-- The teacher's commands: start (or carry on after a pause), pause, remove a seat, end.
CREATE FUNCTION fhl_class.control(p_code text, p_token text, p_action text, p_seat integer,
                                  OUT ok boolean, OUT reason text)
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, fhl_class, pg_temp
AS $$
DECLARE
  v_room fhl_class.rooms;
  v_target fhl_class.seats;
BEGIN
  ok := false;
  v_room := fhl_class.lock_room(p_code);
  IF v_room.id IS NULL OR fhl_class.caller_seat(v_room, p_token) IS DISTINCT FROM 0 THEN
    reason := fhl_class.refuse('control', p_code, 'not the teacher of this room', p_action);
    RETURN;
  END IF;
  IF v_room.state = 'ended' THEN
    reason := fhl_class.refuse('control', p_code, 'round ended', p_action);
    RETURN;
  END IF;
  IF p_action = 'start' THEN
    IF v_room.state = 'playing' THEN
      ok := true;
      RETURN;
    END IF;
    IF v_room.state = 'paused' AND v_room.turn_seat IS NOT NULL THEN
      UPDATE fhl_class.rooms
      SET state = 'playing', turn_started = clock_timestamp() - coalesce(turn_used, interval '0'),
          turn_used = NULL
      WHERE id = v_room.id;
    ELSE
      v_room.turn_seat := NULL;
      IF fhl_class.next_seat(v_room.id, NULL) IS NULL THEN
        reason := fhl_class.refuse('control', p_code, 'no seats', p_action);
        RETURN;
      END IF;
      UPDATE fhl_class.rooms SET state = 'playing' WHERE id = v_room.id;
      PERFORM fhl_class.pass_turn(v_room);
    END IF;
    PERFORM fhl_class.append(v_room, 'start', NULL, '', NULL);
  ELSIF p_action = 'pause' THEN
    IF v_room.state <> 'playing' THEN
      reason := fhl_class.refuse('control', p_code, 'not playing', p_action);
      RETURN;
    END IF;
    UPDATE fhl_class.rooms SET state = 'paused', turn_used = clock_timestamp() - turn_started
    WHERE id = v_room.id;
    PERFORM fhl_class.append(v_room, 'pause', NULL, '', NULL);
  ELSIF p_action = 'remove' THEN
    SELECT * INTO v_target FROM fhl_class.seats
    WHERE room_id = v_room.id AND position = p_seat AND state <> 'removed';
    IF v_target.id IS NULL THEN
      reason := fhl_class.refuse('control', p_code, 'no such seat', p_action);
      RETURN;
    END IF;
    UPDATE fhl_class.seats SET state = 'removed' WHERE id = v_target.id;
    PERFORM fhl_class.append(v_room, 'remove', v_target.id, '', NULL);
    IF v_room.turn_seat = v_target.id AND v_room.state IN ('playing', 'paused') THEN
      PERFORM fhl_class.pass_turn(v_room);
    END IF;
  ELSIF p_action = 'end' THEN
    UPDATE fhl_class.rooms SET state = 'ended', turn_seat = NULL, turn_started = NULL
    WHERE id = v_room.id;
    PERFORM fhl_class.append(v_room, 'end', NULL, '', NULL);
  ELSE
    reason := fhl_class.refuse('control', p_code, 'bad action', p_action);
    RETURN;
  END IF;
  ok := true;
END
$$;

-- The room as a seat or the teacher sees it: its rule and state, whose turn it is and the
-- milliseconds left by the server's clock (null without a countdown or a turn).
CREATE FUNCTION fhl_class.room_state(p_code text, p_token text)
RETURNS TABLE (keyword_mode boolean, keyword text, theme text, source integer,
               countdown_seconds integer, teams integer, state text, turn_position integer,
               turn_left_ms integer, last_number integer)
LANGUAGE plpgsql SECURITY DEFINER STABLE
SET search_path = pg_catalog, fhl_class, pg_temp
AS $$
#variable_conflict use_column
DECLARE
  v_room fhl_class.rooms;
BEGIN
  SELECT * INTO v_room FROM fhl_class.rooms r WHERE r.code = p_code
  ORDER BY r.state = 'ended', r.created DESC LIMIT 1;
  IF v_room.id IS NULL OR fhl_class.caller_seat(v_room, p_token) IS NULL THEN
    RETURN;
  END IF;
  RETURN QUERY
  SELECT v_room.keyword_mode, v_room.keyword, v_room.theme, v_room.source,
         v_room.countdown_seconds, v_room.teams, v_room.state,
         (SELECT s.position FROM fhl_class.seats s WHERE s.id = v_room.turn_seat),
         CASE WHEN v_room.countdown_seconds > 0 AND v_room.turn_seat IS NOT NULL THEN
           greatest(0, (extract(epoch FROM make_interval(secs => v_room.countdown_seconds)
                        - CASE WHEN v_room.state = 'paused' THEN coalesce(v_room.turn_used, interval '0')
                               ELSE clock_timestamp() - v_room.turn_started END) * 1000))::integer
         END,
         v_room.last_number;
END
$$;

-- The seats of the room in joining order, with their scores; no tokens.
CREATE FUNCTION fhl_class.room_seats(p_code text, p_token text)
RETURNS TABLE (seat_no integer, name text, team integer, score integer, state text)
LANGUAGE plpgsql SECURITY DEFINER STABLE
SET search_path = pg_catalog, fhl_class, pg_temp
AS $$
#variable_conflict use_column
DECLARE
  v_room fhl_class.rooms;
BEGIN
  SELECT * INTO v_room FROM fhl_class.rooms r WHERE r.code = p_code
  ORDER BY r.state = 'ended', r.created DESC LIMIT 1;
  IF v_room.id IS NULL OR fhl_class.caller_seat(v_room, p_token) IS NULL THEN
    RETURN;
  END IF;
  RETURN QUERY
  SELECT s.position, s.name, s.team, s.score, s.state FROM fhl_class.seats s
  WHERE s.room_id = v_room.id ORDER BY s.position;
END
$$;

-- The room's history after a number, in order.
CREATE FUNCTION fhl_class.room_lines(p_code text, p_token text, p_after integer)
RETURNS TABLE (number integer, kind text, seat_no integer, name text, text text)
LANGUAGE plpgsql SECURITY DEFINER STABLE
SET search_path = pg_catalog, fhl_class, pg_temp
AS $$
#variable_conflict use_column
DECLARE
  v_room fhl_class.rooms;
BEGIN
  SELECT * INTO v_room FROM fhl_class.rooms r WHERE r.code = p_code
  ORDER BY r.state = 'ended', r.created DESC LIMIT 1;
  IF v_room.id IS NULL OR fhl_class.caller_seat(v_room, p_token) IS NULL THEN
    RETURN;
  END IF;
  RETURN QUERY
  SELECT l.number, l.kind, s.position, s.name, l.text
  FROM fhl_class.lines l LEFT JOIN fhl_class.seats s ON s.id = l.seat_id
  WHERE l.room_id = v_room.id AND l.number > coalesce(p_after, 0)
  ORDER BY l.number
  LIMIT 5000;
END
$$;

-- What a client reads when told of news, in one round trip: the room's state as room_state
-- has it, then the history after a number as room_lines has it (the state's columns empty).
CREATE FUNCTION fhl_class.room_news(p_code text, p_token text, p_after integer)
RETURNS TABLE (number integer, kind text, seat_no integer, name text, text text, state text,
               turn_position integer, turn_left_ms integer)
LANGUAGE plpgsql SECURITY DEFINER STABLE
SET search_path = pg_catalog, fhl_class, pg_temp
AS $$
#variable_conflict use_column
BEGIN
  RETURN QUERY
  SELECT NULL::integer, NULL::text, NULL::integer, NULL::text, NULL::text, s.state,
         s.turn_position, s.turn_left_ms
  FROM fhl_class.room_state(p_code, p_token) s;
  RETURN QUERY
  SELECT l.number, l.kind, l.seat_no, l.name, l.text, NULL::text, NULL::integer, NULL::integer
  FROM fhl_class.room_lines(p_code, p_token, p_after) l;
END
$$;

-- Players call the entry points only; the helpers run inside them as the owner.
REVOKE ALL ON ALL FUNCTIONS IN SCHEMA fhl_class FROM PUBLIC;
REVOKE ALL ON ALL TABLES IN SCHEMA fhl_class FROM PUBLIC;
REVOKE ALL ON ALL SEQUENCES IN SCHEMA fhl_class FROM PUBLIC;
GRANT EXECUTE ON FUNCTION
  fhl_class.open_room(boolean, text, text, integer, integer, integer),
  fhl_class.join_room(text, text),
  fhl_class.rejoin(text, text),
  fhl_class.say_line(text, text, text),
  fhl_class.tick(text, text),
  fhl_class.control(text, text, text, integer),
  fhl_class.room_state(text, text),
  fhl_class.room_seats(text, text),
  fhl_class.room_lines(text, text, integer),
  fhl_class.room_news(text, text, integer)
TO fhl_class_player;
