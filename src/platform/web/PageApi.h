// The page-side functions of the browser backend (library.js), called synchronously. Colours
// are 0xRRGGBB with a separate opacity 0..1; positions and sizes are canvas pixels.
#pragma once

extern "C" {
int bmw_attach(void* app);
int bmw_layout(void* out);  // int width, int height, float density
int bmw_take_news();
int bmw_pending_images();
void bmw_frame_begin();
void bmw_frame_end();
void bmw_clip(int on, float x, float y, float w, float h);
void bmw_fill_rect(float x, float y, float w, float h, int rgb, float a);
void bmw_fill_rounded(float x, float y, float w, float h, float r, int rgb, float a);
void bmw_outline_rounded(float x, float y, float w, float h, float r, float width, int rgb, float a);
void bmw_fill_rects(const float* rects, int count);

int bmw_sprite_define(const char* svg);
int bmw_sprite_ready(int index, int w, int h, int stretch);
void bmw_sprite_draw(int index, int w, int h, int stretch, int rgb, float a, float sx, float sy, float sw, float sh,
                     float dx, float dy, float dw, float dh, float angle, float px, float py, int flip);
void bmw_polygon(int index, int w, int h, int stretch, int rgb, float a, const float* points, int n, float dx, float dy,
                 float dw, float dh);

void bmw_font(int face, int bold, int italic, int px);
float bmw_measure(const char* text);
void bmw_font_metrics(float* out);
void bmw_text(const char* text, float x, float y, int rgb, float a, float outline, float shadow);

int bmw_audio_open();
void bmw_audio_clip(const char* name, const float* samples, int count, int rate);
int bmw_audio_play(const char* name, float volume, float delay);
void bmw_audio_stop(int voice);
int bmw_audio_playing(int voice);

int bmw_store_count();
char* bmw_store_entry(int index, int what);
int bmw_store_set(const char* name, const char* value);
int bmw_store_remove(const char* name);
char* bmw_random_hex();
// The clipboard: write starts a write (0: the page has no clipboard); written tells how the
// oldest write not yet told ends: 0 while it is under way, 1 written, 2 refused (told once,
// then the next one; 2 as well when there is none); read starts a read (0: it cannot); state
// is 0 while the read is under way, 1 with a text, 2 when it failed; take hands the text over
// (malloc'd, or null) and ends the read.
int bmw_clipboard_write(const char* text);
int bmw_clipboard_written();
int bmw_clipboard_read();
int bmw_clipboard_state();
char* bmw_clipboard_take();
// Files. download hands the bytes to the browser's downloads as the file `name` (0: refused);
// limit sets the length in bytes past which a file is not read; pick opens the page's file
// picker. A file the player chose or dropped on the canvas is held under its name (only the
// latest): arrived hands over the name of one that came (malloc'd, or null when none came);
// size is a held file's length in bytes (-1: none by that name); copy writes its bytes into out
// and returns how many (-1 when they were not read: too long, or the read failed); droppable
// is 1 where the player's pointer can drag a file onto the page (one that hovers and points
// finely: a mouse or a touchpad, not a finger).
int bmw_file_download(const char* name, const char* bytes, int length);
void bmw_file_limit(double bytes);
void bmw_file_pick();
char* bmw_file_arrived();
double bmw_file_size(const char* name);
int bmw_file_copy(const char* name, char* out, int length);
int bmw_file_droppable();
void bmw_closed();
}
