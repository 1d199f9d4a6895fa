-- The scripture file the end-to-end runs read: a few verses of the main window's edition, in
-- the project's own Indonesian wording.
CREATE TABLE bible (Book TEXT, Chapter INTEGER, Versecount INTEGER, verse TEXT);
INSERT INTO bible VALUES ('Kejadian', 1, 1, 'Pada awal segala sesuatu Allah menjadikan langit dan bumi.');
INSERT INTO bible VALUES ('Kejadian', 1, 2, 'Bumi masih kosong dan belum berbentuk; kegelapan meliputi air yang dalam, dan Roh Allah bergerak di atas permukaan air.');
INSERT INTO bible VALUES ('Kejadian', 1, 3, 'Allah berkata: "Hendaklah ada terang." Maka terang itu pun ada.');
INSERT INTO bible VALUES ('Kejadian', 1, 4, 'Allah melihat terang itu, dan terang itu baik.');
INSERT INTO bible VALUES ('Keluaran', 1, 1, 'Inilah nama anak-anak Israel yang datang ke Mesir.');
-- Longer than one rowset of the store.
WITH RECURSIVE n(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM n WHERE v < 60)
INSERT INTO bible SELECT 'Mazmur', 119, v, 'Ayat ' || v FROM n;
