// A generated album that shows every kind of record: mounts with patterns,
// captions (one Japanese, one of two lines), disc pictures in each frame shape,
// a bitmap picture, an animation with frames and both kinds of zoom. Used by
// `albumtool sample` and as a fixture by tests.
#pragma once

class CAlbumFile;

// Replaces the header and the pages of `album` with the sample (3 pages,
// 640 x 480, disc pictures numbered 1 to 9, bitmap "SAMPLE.BMP").
void BuildSampleAlbum(CAlbumFile& album);
