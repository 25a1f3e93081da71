-- A week of history as the program writes it (schema version 1), for the statistics' tests.
-- Moments are seconds since the epoch in UTC and the offset of the clock then (Berlin, +01:00).
PRAGMA user_version = 1;
CREATE TABLE work_periods (id INTEGER PRIMARY KEY, started_utc INTEGER NOT NULL, started_offset INTEGER NOT NULL, ended_utc INTEGER NOT NULL, ended_offset INTEGER NOT NULL, ending TEXT NOT NULL);
CREATE INDEX work_periods_by_start ON work_periods (started_utc);
CREATE INDEX work_periods_by_end ON work_periods (ended_utc);
CREATE TABLE breaks (id INTEGER PRIMARY KEY, due_utc INTEGER NOT NULL, due_offset INTEGER NOT NULL, alert_utc INTEGER, alert_offset INTEGER, ended_utc INTEGER NOT NULL, ended_offset INTEGER NOT NULL, ending TEXT NOT NULL, seconds_open INTEGER NOT NULL DEFAULT 0, postponed_seconds INTEGER NOT NULL DEFAULT 0, held_seconds INTEGER NOT NULL DEFAULT 0, held_by TEXT NOT NULL DEFAULT '');
CREATE INDEX breaks_by_due ON breaks (due_utc);
CREATE TABLE pauses (id INTEGER PRIMARY KEY, started_utc INTEGER NOT NULL, started_offset INTEGER NOT NULL, planned_until_utc INTEGER, planned_until_offset INTEGER, ended_utc INTEGER NOT NULL, ended_offset INTEGER NOT NULL, ending TEXT NOT NULL);
CREATE INDEX pauses_by_start ON pauses (started_utc);
CREATE INDEX pauses_by_end ON pauses (ended_utc);
-- 1 December: outside the last days
INSERT INTO work_periods (started_utc, started_offset, ended_utc, ended_offset, ending) VALUES (1796112000, 3600, 1796113200, 3600, 'alert');
INSERT INTO breaks (due_utc, due_offset, alert_utc, alert_offset, ended_utc, ended_offset, ending, seconds_open, postponed_seconds, held_seconds, held_by) VALUES (1796113200, 3600, 1796113200, 3600, 1796113800, 3600, 'start-working', 600, 0, 0, '');
-- 16 December: a break taken at the alert, a natural break, 55 minutes to the exit
INSERT INTO work_periods (started_utc, started_offset, ended_utc, ended_offset, ending) VALUES (1797408000, 3600, 1797409200, 3600, 'alert');
-- the alert open five minutes
INSERT INTO breaks (due_utc, due_offset, alert_utc, alert_offset, ended_utc, ended_offset, ending, seconds_open, postponed_seconds, held_seconds, held_by) VALUES (1797409200, 3600, 1797409200, 3600, 1797409500, 3600, 'start-working', 300, 0, 0, '');
INSERT INTO work_periods (started_utc, started_offset, ended_utc, ended_offset, ending) VALUES (1797409500, 3600, 1797411600, 3600, 'natural-break');
-- a rest of the user's own
INSERT INTO breaks (due_utc, due_offset, alert_utc, alert_offset, ended_utc, ended_offset, ending, seconds_open, postponed_seconds, held_seconds, held_by) VALUES (1797411600, 3600, NULL, NULL, 1797411900, 3600, 'rested', 0, 0, 0, '');
INSERT INTO work_periods (started_utc, started_offset, ended_utc, ended_offset, ending) VALUES (1797411900, 3600, 1797415200, 3600, 'exit');
-- across midnight: half an hour on each day
INSERT INTO work_periods (started_utc, started_offset, ended_utc, ended_offset, ending) VALUES (1797460200, 3600, 1797463800, 3600, 'reset');
-- 17 December: the alert ignored, then postponed, all one stretch
INSERT INTO work_periods (started_utc, started_offset, ended_utc, ended_offset, ending) VALUES (1797493800, 3600, 1797495000, 3600, 'alert');
-- Ignore, back at work 20 s later
INSERT INTO breaks (due_utc, due_offset, alert_utc, alert_offset, ended_utc, ended_offset, ending, seconds_open, postponed_seconds, held_seconds, held_by) VALUES (1797495000, 3600, 1797495000, 3600, 1797495020, 3600, 'ignored-then-start-working', 20, 0, 0, '');
INSERT INTO work_periods (started_utc, started_offset, ended_utc, ended_offset, ending) VALUES (1797495020, 3600, 1797496200, 3600, 'alert');
-- postponed by five minutes
INSERT INTO breaks (due_utc, due_offset, alert_utc, alert_offset, ended_utc, ended_offset, ending, seconds_open, postponed_seconds, held_seconds, held_by) VALUES (1797496200, 3600, 1797496200, 3600, 1797496205, 3600, 'postponed', 5, 300, 0, '');
INSERT INTO work_periods (started_utc, started_offset, ended_utc, ended_offset, ending) VALUES (1797496205, 3600, 1797496500, 3600, 'reset');
-- held by the microphone, then Reset
INSERT INTO breaks (due_utc, due_offset, alert_utc, alert_offset, ended_utc, ended_offset, ending, seconds_open, postponed_seconds, held_seconds, held_by) VALUES (1797501600, 3600, NULL, NULL, 1797501720, 3600, 'reset', 0, 0, 120, 'microphone');
-- a pause in the afternoon
INSERT INTO pauses (started_utc, started_offset, planned_until_utc, planned_until_offset, ended_utc, ended_offset, ending) VALUES (1797505200, 3600, 1797508800, 3600, 1797508800, 3600, 'resumed');
