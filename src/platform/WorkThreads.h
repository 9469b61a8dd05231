#pragma once

// How many threads long work that splits cleanly may use at once (the
// pictures of an export drawn in bands, their compression, a packed document
// decoded while it is read): one per processor core unless set. One keeps
// all of it on the calling thread.
int WorkThreads();
// 0 for one per processor core.
void SetWorkThreads(int threads);
