#include "migrations.h"

namespace brinzola::service {

const std::vector<const char*>& sqliteMigrations() {
  static const std::vector<const char*> steps = {
      // 1: accounts, catalogue, grants, results, homework and devices.
      R"sql(
CREATE TABLE accounts(
  id INTEGER PRIMARY KEY,
  login TEXT NOT NULL UNIQUE,
  salt TEXT NOT NULL,
  password_hash TEXT NOT NULL,
  pass_hash TEXT NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE TABLE subjects(
  code TEXT PRIMARY KEY,
  name_en TEXT NOT NULL,
  name_uk TEXT NOT NULL
);
CREATE TABLE grades(
  id INTEGER PRIMARY KEY,
  name_en TEXT NOT NULL,
  name_uk TEXT NOT NULL
);
CREATE TABLE collections(
  code INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  subject_code TEXT NOT NULL REFERENCES subjects(code),
  lang TEXT NOT NULL,
  years TEXT NOT NULL,
  version REAL NOT NULL,
  task_count INTEGER NOT NULL,
  hack INTEGER NOT NULL,
  topics TEXT NOT NULL,
  free INTEGER NOT NULL DEFAULT 0,
  cover_file TEXT NOT NULL,
  imported_at INTEGER NOT NULL
);
CREATE TABLE grants(
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  collection_code INTEGER NOT NULL REFERENCES collections(code) ON DELETE CASCADE,
  PRIMARY KEY(account_id, collection_code)
) WITHOUT ROWID;
CREATE TABLE results(
  owner TEXT NOT NULL,
  collection_code INTEGER NOT NULL,
  task_id INTEGER NOT NULL,
  mark INTEGER NOT NULL CHECK(mark BETWEEN 2 AND 4),
  updated_at INTEGER NOT NULL,
  PRIMARY KEY(owner, collection_code, task_id)
) WITHOUT ROWID;
CREATE TABLE homework(
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  collection_code INTEGER NOT NULL,
  task_id INTEGER NOT NULL,
  value TEXT NOT NULL,
  PRIMARY KEY(account_id, collection_code, task_id)
) WITHOUT ROWID;
CREATE TABLE devices(
  imei TEXT PRIMARY KEY,
  os TEXT NOT NULL,
  account_id INTEGER REFERENCES accounts(id) ON DELETE SET NULL,
  first_seen INTEGER NOT NULL,
  last_seen INTEGER NOT NULL
);
CREATE INDEX devices_by_account ON devices(account_id);
INSERT INTO subjects(code, name_en, name_uk) VALUES
  ('1', 'Mathematics', 'Математика'),
  ('2', 'Ukrainian', 'Українська мова'),
  ('3', 'English', 'Англійська мова'),
  ('4', 'I explore the world', 'Я досліджую світ'),
  ('5', 'Reading', 'Читання');
INSERT INTO grades(id, name_en, name_uk) VALUES
  (1, '1 grade', '1 клас'), (2, '2 grade', '2 клас'), (3, '3 grade', '3 клас'), (4, '4 grade', '4 клас');
)sql",
      // 2: a counter that every change of what a catalogue shows moves on, whichever process makes
      // the change; the service keeps built catalogues until it moves.
      R"sql(
CREATE TABLE catalogue_version(
  id INTEGER PRIMARY KEY CHECK(id = 1),
  version INTEGER NOT NULL
);
INSERT INTO catalogue_version(id, version) VALUES(1, 0);
CREATE TRIGGER collections_inserted AFTER INSERT ON collections
  BEGIN UPDATE catalogue_version SET version = version + 1; END;
CREATE TRIGGER collections_updated AFTER UPDATE ON collections
  BEGIN UPDATE catalogue_version SET version = version + 1; END;
CREATE TRIGGER collections_deleted AFTER DELETE ON collections
  BEGIN UPDATE catalogue_version SET version = version + 1; END;
CREATE TRIGGER grants_inserted AFTER INSERT ON grants
  BEGIN UPDATE catalogue_version SET version = version + 1; END;
CREATE TRIGGER grants_deleted AFTER DELETE ON grants
  BEGIN UPDATE catalogue_version SET version = version + 1; END;
CREATE TRIGGER subjects_inserted AFTER INSERT ON subjects
  BEGIN UPDATE catalogue_version SET version = version + 1; END;
CREATE TRIGGER subjects_updated AFTER UPDATE ON subjects
  BEGIN UPDATE catalogue_version SET version = version + 1; END;
CREATE TRIGGER grades_inserted AFTER INSERT ON grades
  BEGIN UPDATE catalogue_version SET version = version + 1; END;
CREATE TRIGGER accounts_changed AFTER UPDATE OF login, salt ON accounts
  BEGIN UPDATE catalogue_version SET version = version + 1; END;
)sql",
      // 3: a counter per owner of results that every change of its marks or homework moves on; the
      // service keeps an owner's results until it moves. Marks move it themselves (results.cpp).
      R"sql(
CREATE TABLE results_version(
  owner TEXT PRIMARY KEY,
  version INTEGER NOT NULL
) WITHOUT ROWID;
CREATE TRIGGER homework_inserted AFTER INSERT ON homework BEGIN
  INSERT INTO results_version(owner, version) VALUES('a:' || NEW.account_id, 1)
    ON CONFLICT(owner) DO UPDATE SET version = version + 1;
END;
CREATE TRIGGER homework_updated AFTER UPDATE ON homework BEGIN
  INSERT INTO results_version(owner, version) VALUES('a:' || NEW.account_id, 1)
    ON CONFLICT(owner) DO UPDATE SET version = version + 1;
END;
CREATE TRIGGER homework_deleted AFTER DELETE ON homework BEGIN
  INSERT INTO results_version(owner, version) VALUES('a:' || OLD.account_id, 1)
    ON CONFLICT(owner) DO UPDATE SET version = version + 1;
END;
)sql",
      // 4: the fingerprint of the key that seals the pass hashes (pass_hash_key.h), so that a
      // process with another key is refused rather than sealing with it.
      R"sql(
CREATE TABLE pass_hash_sealing(
  id INTEGER PRIMARY KEY CHECK(id = 1),
  key_fingerprint TEXT NOT NULL
);
)sql",
      // 5: when each mark was first set or improved, and by which device, for the progress page.
      // Marks stored before this step get one row each at the time they were last stored.
      R"sql(
CREATE TABLE results_history(
  id INTEGER PRIMARY KEY,
  owner TEXT NOT NULL,
  collection_code INTEGER NOT NULL,
  task_id INTEGER NOT NULL,
  mark INTEGER NOT NULL,
  stored_at INTEGER NOT NULL,
  device TEXT
);
CREATE INDEX results_history_by_owner ON results_history(owner, id);
INSERT INTO results_history(owner, collection_code, task_id, mark, stored_at, device)
  SELECT owner, collection_code, task_id, mark, updated_at, NULL FROM results ORDER BY updated_at, owner, collection_code, task_id;
)sql",
  };
  return steps;
}

}  // namespace brinzola::service
