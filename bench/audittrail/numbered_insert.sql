-- One audit entry as the layer writes it: its own transaction, the table lock, the highest
-- number plus one and the INSERT of the same ten columns (the time's colons come from chr(58):
-- pgbench would read ":MI" as a variable).
BEGIN;
LOCK TABLE t_audit_trail IN EXCLUSIVE MODE;
SELECT COALESCE(MAX(audit_trail_unique_id), 0) + 1 AS next FROM t_audit_trail \gset
INSERT INTO t_audit_trail (Audit_trail_id, audit_trail_unique_id, ts_at, item, event, details, description, comment, relationship_with_user, relationship_with_user_version) VALUES ('{' || gen_random_uuid() || '}', :next, translate(to_char(now(), 'YYYY-MM-DD"T"HH24.MI.SSOF'), '.', chr(58)), 'bench', 'Login', '{"detailsKeyValueList": [{"key": "k", "value": ""}]}', '', 'benchmark entry', NULL, NULL);
COMMIT;
