-- The scripture file the end-to-end runs read: a few verses of the main window's edition.
CREATE TABLE bible (Book TEXT, Chapter INTEGER, Versecount INTEGER, verse TEXT);
INSERT INTO bible VALUES ('Kejadian', 1, 1, 'Pada mulanya Allah menciptakan langit dan bumi.');
INSERT INTO bible VALUES ('Kejadian', 1, 2, 'Bumi belum berbentuk dan kosong; gelap gulita menutupi samudera raya, dan Roh Allah melayang-layang di atas permukaan air.');
INSERT INTO bible VALUES ('Kejadian', 1, 3, 'Berfirmanlah Allah: "Jadilah terang." Lalu terang itu jadi.');
INSERT INTO bible VALUES ('Kejadian', 1, 4, 'Allah melihat bahwa terang itu baik.');
INSERT INTO bible VALUES ('Keluaran', 1, 1, 'Inilah nama-nama anak Israel.');
-- Longer than one rowset of the store.
WITH RECURSIVE n(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM n WHERE v < 60)
INSERT INTO bible SELECT 'Mazmur', 119, v, 'Ayat ' || v FROM n;
