// Our own declarations of the CLAP 1.2 plug-in interface: the C records and function tables a
// plug-in and a host exchange (entry, factories, instance, host, processing, events and the
// extensions this plug-in and its test host use), with their sizes checked for the targets.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32) || defined(__CYGWIN__)
// On 32-bit Windows a compiler switch can change the default calling convention. Spelling it out
// in each function pointer keeps plug-in and host agreeing on who cleans the stack, whatever flags
// either was built with.
#define CLAP_ABI __cdecl
#else
#define CLAP_ABI
#endif

extern "C" {

// ---- basic types ----
typedef uint32_t clap_id;
// The "no id" value, 4294967295, which leaves 0 free as an ordinary id. An audio port without an
// in-place partner carries it in in_place_pair.
static const clap_id CLAP_INVALID_ID = UINT32_MAX;
// Times are signed fixed-point numbers with 31 fractional bits, not floating point, so positions
// compare and subtract exactly.
typedef int64_t clap_beattime;
typedef int64_t clap_sectime;
// One beat is 2147483648 units: 1.5 beats are stored as 3221225472, and dividing by the factor in
// double gives 1.5 back. The shift is made on an int64_t because 2^31 does not fit a 32-bit int.
static const int64_t CLAP_BEATTIME_FACTOR = int64_t(1) << 31;
static const int64_t CLAP_SECTIME_FACTOR = int64_t(1) << 31;
// Both sizes count the terminating zero, so a name holds at most 255 bytes of text. They are part
// of the binary layout: changing one moves each field after such an array.
enum { CLAP_NAME_SIZE = 256, CLAP_PATH_SIZE = 1024 };
// Event type numbers mean something only within their space. Compare space_id with this before
// reading type, or another space's event could be taken for a note or a parameter change.
static const uint16_t CLAP_CORE_EVENT_SPACE_ID = 0;

// Three 32-bit numbers, 12 bytes on both targets. Records that start with it have 4 bytes of
// padding before their first pointer on 64-bit, so that pointer is at offset 16 there and at 12 on
// 32-bit.
typedef struct clap_version {
  uint32_t major;
  uint32_t minor;
  uint32_t revision;
} clap_version_t;

// The version we declare; a host or plug-in of any 1.x is compatible.
#define CLAP_VERSION_INIT \
  { 1, 2, 10 }
// Looks at the major number alone: 1.0.0 and 1.2.10 pass, 0.26.0 does not.
inline bool clap_version_is_compatible(clap_version_t v) { return v.major >= 1; }

struct clap_host;
struct clap_plugin;

// ---- host ----
typedef struct clap_host {
  clap_version_t clap_version;
  // The host's own pointer, not for the plug-in to use. The callbacks receive just the host
  // record, so this is how a host gets from there to its object.
  void* host_data;
  const char* name;
  const char* vendor;
  const char* url;
  const char* version;
  // Returns an untyped pointer that the caller casts to the table belonging to the id, such as
  // clap_host_params_t for CLAP_EXT_PARAMS. Null means the host lacks the extension, so check
  // before use.
  const void*(CLAP_ABI* get_extension)(const struct clap_host* host, const char* extension_id);
  // The three requests return nothing and promise no immediate effect: the host answers later with
  // its own calls, for request_callback with the plug-in's on_main_thread.
  void(CLAP_ABI* request_restart)(const struct clap_host* host);
  void(CLAP_ABI* request_process)(const struct clap_host* host);
  void(CLAP_ABI* request_callback)(const struct clap_host* host);
} clap_host_t;

// ---- events ----
typedef struct clap_event_header {
  // Bytes of the whole event, header included: 40 for a note, 56 for a parameter value on 64-bit.
  // Code that stores an event must copy this many bytes, as sizeof the header gives just 16.
  uint32_t size;
  // Sample offset from the start of the block, below frames_count. Lists are ordered by it, which
  // lets a processor split the block at each event in a single pass.
  uint32_t time;
  uint16_t space_id;
  uint16_t type;
  uint32_t flags;
} clap_event_header_t;

// Bits for the header's flags field; they may be combined.
enum {
  CLAP_EVENT_IS_LIVE = 1 << 0,
  CLAP_EVENT_DONT_RECORD = 1 << 1,
};

// The type tells which record the header begins, and so what the header pointer may be cast to: 0
// to 3 are clap_event_note, 5 is clap_event_param_value, 7 and 8 share the gesture record. The
// numbers cross the binary boundary and must not change.
enum {
  CLAP_EVENT_NOTE_ON = 0,
  CLAP_EVENT_NOTE_OFF = 1,
  CLAP_EVENT_NOTE_CHOKE = 2,
  CLAP_EVENT_NOTE_END = 3,
  CLAP_EVENT_NOTE_EXPRESSION = 4,
  CLAP_EVENT_PARAM_VALUE = 5,
  CLAP_EVENT_PARAM_MOD = 6,
  CLAP_EVENT_PARAM_GESTURE_BEGIN = 7,
  CLAP_EVENT_PARAM_GESTURE_END = 8,
  CLAP_EVENT_TRANSPORT = 9,
  CLAP_EVENT_MIDI = 10,
  CLAP_EVENT_MIDI_SYSEX = 11,
  CLAP_EVENT_MIDI2 = 12,
};

typedef struct clap_event_note {
  clap_event_header_t header;
  // In this and the three fields below, -1 is a wildcard: a note-off with key 60 and note_id -1
  // ends matching notes whatever their id. That is why these fields are signed.
  int32_t note_id;
  int16_t port_index;
  int16_t channel;
  int16_t key;
  double velocity;
} clap_event_note_t;

typedef struct clap_event_param_value {
  clap_event_header_t header;
  clap_id param_id;
  // The pointer the plug-in gave in clap_param_info for this parameter, handed back to spare a
  // lookup by id. It may be null, so param_id must remain enough to find the parameter.
  void* cookie;
  int32_t note_id;
  int16_t port_index;
  int16_t channel;
  int16_t key;
  // A plain value within the parameter's min_value to max_value, not scaled to 0..1.
  double value;
} clap_event_param_value_t;

typedef struct clap_event_param_mod {
  clap_event_header_t header;
  clap_id param_id;
  void* cookie;
  int32_t note_id;
  int16_t port_index;
  int16_t channel;
  int16_t key;
  // An offset added to the parameter's value rather than a new value: a value of 0.5 with an
  // amount of 0.2 sounds as 0.7, and an amount of 0 returns it to 0.5. It must not overwrite the
  // stored value.
  double amount;
} clap_event_param_mod_t;

// Brackets a user's drag of one control: the begin event goes before its value changes and the end
// event after them, so a host can record them as one edit.
typedef struct clap_event_param_gesture {
  clap_event_header_t header;
  clap_id param_id;
} clap_event_param_gesture_t;

// The first four bits tell which transport fields hold meaningful data. Test the bit before
// reading the field: without HAS_TEMPO, for example, tempo must not be used in a division.
enum {
  CLAP_TRANSPORT_HAS_TEMPO = 1 << 0,
  CLAP_TRANSPORT_HAS_BEATS_TIMELINE = 1 << 1,
  CLAP_TRANSPORT_HAS_SECONDS_TIMELINE = 1 << 2,
  CLAP_TRANSPORT_HAS_TIME_SIGNATURE = 1 << 3,
  CLAP_TRANSPORT_IS_PLAYING = 1 << 4,
  CLAP_TRANSPORT_IS_RECORDING = 1 << 5,
  CLAP_TRANSPORT_IS_LOOP_ACTIVE = 1 << 6,
  CLAP_TRANSPORT_IS_WITHIN_PRE_ROLL = 1 << 7,
};

typedef struct clap_event_transport {
  clap_event_header_t header;
  uint32_t flags;
  clap_beattime song_pos_beats;
  clap_sectime song_pos_seconds;
  double tempo;
  // Tempo change per sample, valid until the next transport event: at 120 bpm with 0.001, the
  // tempo 500 samples later is 120.5.
  double tempo_inc;
  clap_beattime loop_start_beats;
  clap_beattime loop_end_beats;
  clap_sectime loop_start_seconds;
  clap_sectime loop_end_seconds;
  // Beat position at which the current bar starts, in the same fixed-point units as
  // song_pos_beats. Their difference is the place within the bar: position 9.5 with a bar start of
  // 8 is 1.5 beats in.
  clap_beattime bar_start;
  int32_t bar_number;
  uint16_t tsig_num;
  uint16_t tsig_denom;
} clap_event_transport_t;

typedef struct clap_event_midi {
  clap_event_header_t header;
  uint16_t port_index;
  // The raw message, status byte first. The fields end at byte 21, and the header's 4-byte
  // alignment rounds the record up to 24.
  uint8_t data[3];
} clap_event_midi_t;

typedef struct clap_input_events {
  void* ctx;
  uint32_t(CLAP_ABI* size)(const struct clap_input_events* list);
  // The index runs from 0 to size() - 1. The result points to the header of a larger record, which
  // stays the list's property; read the header before casting to the full type.
  const clap_event_header_t*(CLAP_ABI* get)(const struct clap_input_events* list, uint32_t index);
} clap_input_events_t;

typedef struct clap_output_events {
  void* ctx;
  // Events must be pushed in order of their time. A false return means the event was not taken, so
  // a note-end or gesture-end that matters should not be assumed delivered.
  bool(CLAP_ABI* try_push)(const struct clap_output_events* list, const clap_event_header_t* event);
} clap_output_events_t;

// ---- processing ----
typedef int32_t clap_process_status;
// ERROR is 0, and the other values say how long the host should keep calling: TAIL refers it to
// the tail extension, and SLEEP lets it stop until a new event or input arrives.
enum {
  CLAP_PROCESS_ERROR = 0,
  CLAP_PROCESS_CONTINUE = 1,
  CLAP_PROCESS_CONTINUE_IF_NOT_QUIET = 2,
  CLAP_PROCESS_TAIL = 3,
  CLAP_PROCESS_SLEEP = 4,
};

// One port's channels, not interleaved: data32[c][i] is sample i of channel c. The host supplies
// either 32-bit or 64-bit data, so check which pointer is set before reading.
typedef struct clap_audio_buffer {
  float** data32;
  double** data64;
  uint32_t channel_count;
  uint32_t latency;
  // Bit c says that channel c holds one constant value throughout the block: 3 marks both channels
  // of a stereo port, 2 just the second. It is a hint, and the samples must be written even when a
  // bit is set.
  uint64_t constant_mask;
} clap_audio_buffer_t;

typedef struct clap_process {
  // A running sample count for comparing successive blocks, or -1 when the host has none.
  int64_t steady_time;
  uint32_t frames_count;
  // Null when the host runs without a transport, so test it before looking at its flags.
  const clap_event_transport_t* transport;
  // Arrays with one entry per port, sized by the two counts below. An output buffer may be the
  // same memory as its paired input, so read an input sample before writing the output in its
  // place.
  const clap_audio_buffer_t* audio_inputs;
  clap_audio_buffer_t* audio_outputs;
  uint32_t audio_inputs_count;
  uint32_t audio_outputs_count;
  const clap_input_events_t* in_events;
  const clap_output_events_t* out_events;
} clap_process_t;

// ---- plug-in ----
typedef struct clap_plugin_descriptor {
  clap_version_t clap_version;
  // The plug-in's lasting identity, which a host saves in projects and passes to create_plugin.
  // Changing it makes the plug-in a different one to existing projects.
  const char* id;
  const char* name;
  const char* vendor;
  const char* url;
  const char* manual_url;
  const char* support_url;
  const char* version;
  const char* description;
  // An array of strings ended by a null pointer. There is no count field, so a reader would run
  // past the array without that last entry.
  const char* const* features;
} clap_plugin_descriptor_t;

// One instance. The calls nest: init, activate, start_processing, process as often as needed, then
// stop_processing, deactivate and destroy. After the version-free pointers desc and plugin_data
// come ten function pointers, whose order is part of the interface.
typedef struct clap_plugin {
  const clap_plugin_descriptor_t* desc;
  void* plugin_data;
  bool(CLAP_ABI* init)(const struct clap_plugin* plugin);
  void(CLAP_ABI* destroy)(const struct clap_plugin* plugin);
  // Fixes the sample rate and the range of block lengths until deactivate. Memory is best
  // allocated here for max_frames_count, because process runs on the audio thread and must not
  // wait for an allocation.
  bool(CLAP_ABI* activate)(const struct clap_plugin* plugin, double sample_rate,
                           uint32_t min_frames_count, uint32_t max_frames_count);
  void(CLAP_ABI* deactivate)(const struct clap_plugin* plugin);
  bool(CLAP_ABI* start_processing)(const struct clap_plugin* plugin);
  void(CLAP_ABI* stop_processing)(const struct clap_plugin* plugin);
  void(CLAP_ABI* reset)(const struct clap_plugin* plugin);
  clap_process_status(CLAP_ABI* process)(const struct clap_plugin* plugin,
                                         const clap_process_t* process);
  const void*(CLAP_ABI* get_extension)(const struct clap_plugin* plugin, const char* id);
  void(CLAP_ABI* on_main_thread)(const struct clap_plugin* plugin);
} clap_plugin_t;

// ---- entry and factory ----
typedef struct clap_plugin_entry {
  clap_version_t clap_version;
  // Must succeed before get_factory is used, and is balanced by deinit. The path is that of the
  // plug-in file, from which a plug-in can find its resources.
  bool(CLAP_ABI* init)(const char* plugin_path);
  void(CLAP_ABI* deinit)(void);
  // Returns an untyped table for the id. The preset bench asks for
  // CLAP_PRESET_DISCOVERY_FACTORY_ID and casts to clap_preset_discovery_factory_t; a cast that
  // does not match the id would call through wrong pointers.
  const void*(CLAP_ABI* get_factory)(const char* factory_id);
} clap_plugin_entry_t;

// The ids are static arrays, so each source file has its own copy, and so has the other side of
// the interface. Compare them by content with strcmp, not by address.
static const char CLAP_PLUGIN_FACTORY_ID[] = "clap.plugin-factory";

typedef struct clap_plugin_factory {
  uint32_t(CLAP_ABI* get_plugin_count)(const struct clap_plugin_factory* factory);
  const clap_plugin_descriptor_t*(CLAP_ABI* get_plugin_descriptor)(
      const struct clap_plugin_factory* factory, uint32_t index);
  // Takes an id from one of the factory's descriptors. The instance belongs to the caller, who
  // frees it through the instance's own destroy, and it still needs its init before other use.
  const clap_plugin_t*(CLAP_ABI* create_plugin)(const struct clap_plugin_factory* factory,
                                                const clap_host_t* host, const char* plugin_id);
} clap_plugin_factory_t;

// ---- extension: parameters ----
static const char CLAP_EXT_PARAMS[] = "clap.params";
typedef uint32_t clap_param_info_flags;
// The bits skip from 5 to 10 and from 10 to 15, so the values cannot be renumbered in sequence. An
// automatable list of choices is STEPPED, AUTOMATABLE and ENUM together: 1 + 32 + 65536 = 65569.
enum {
  CLAP_PARAM_IS_STEPPED = 1 << 0,
  CLAP_PARAM_IS_PERIODIC = 1 << 1,
  CLAP_PARAM_IS_HIDDEN = 1 << 2,
  CLAP_PARAM_IS_READONLY = 1 << 3,
  CLAP_PARAM_IS_BYPASS = 1 << 4,
  CLAP_PARAM_IS_AUTOMATABLE = 1 << 5,
  CLAP_PARAM_IS_MODULATABLE = 1 << 10,
  CLAP_PARAM_REQUIRES_PROCESS = 1 << 15,
  CLAP_PARAM_IS_ENUM = 1 << 16,
};

typedef struct clap_param_info {
  // The lasting id that automation and saved projects refer to. It is separate from the index
  // passed to get_info, so parameters can be reordered without breaking projects as long as their
  // ids stay.
  clap_id id;
  clap_param_info_flags flags;
  void* cookie;
  char name[CLAP_NAME_SIZE];
  // The parameter's group as a path with slashes between levels; empty for none.
  char module[CLAP_PATH_SIZE];
  double min_value;
  double max_value;
  double default_value;
} clap_param_info_t;

typedef struct clap_plugin_params {
  uint32_t(CLAP_ABI* count)(const clap_plugin_t* plugin);
  bool(CLAP_ABI* get_info)(const clap_plugin_t* plugin, uint32_t param_index,
                           clap_param_info_t* param_info);
  bool(CLAP_ABI* get_value)(const clap_plugin_t* plugin, clap_id param_id, double* out_value);
  // The capacity includes the terminating zero, so at most capacity - 1 bytes of text fit.
  bool(CLAP_ABI* value_to_text)(const clap_plugin_t* plugin, clap_id param_id, double value,
                                char* out_buffer, uint32_t out_buffer_capacity);
  bool(CLAP_ABI* text_to_value)(const clap_plugin_t* plugin, clap_id param_id,
                                const char* param_value_text, double* out_value);
  // Carries parameter changes both ways when process is not running, through the same event lists.
  // It must not run at the same time as process, so both can share one event handler.
  void(CLAP_ABI* flush)(const clap_plugin_t* plugin, const clap_input_events_t* in,
                        const clap_output_events_t* out);
} clap_plugin_params_t;

typedef uint32_t clap_param_rescan_flags;
typedef uint32_t clap_param_clear_flags;
// What the host must read again. VALUES and TEXT suit a program change; ALL covers changes to the
// parameter list itself and calls for a deactivated plug-in.
enum {
  CLAP_PARAM_RESCAN_VALUES = 1 << 0,
  CLAP_PARAM_RESCAN_TEXT = 1 << 1,
  CLAP_PARAM_RESCAN_INFO = 1 << 2,
  CLAP_PARAM_RESCAN_ALL = 1 << 3,
};
enum {
  CLAP_PARAM_CLEAR_ALL = 1 << 0,
  CLAP_PARAM_CLEAR_AUTOMATIONS = 1 << 1,
  CLAP_PARAM_CLEAR_MODULATIONS = 1 << 2,
};

typedef struct clap_host_params {
  void(CLAP_ABI* rescan)(const clap_host_t* host, clap_param_rescan_flags flags);
  void(CLAP_ABI* clear)(const clap_host_t* host, clap_id param_id, clap_param_clear_flags flags);
  void(CLAP_ABI* request_flush)(const clap_host_t* host);
} clap_host_params_t;

// ---- extension: state ----
static const char CLAP_EXT_STATE[] = "clap.state";

typedef struct clap_istream {
  void* ctx;
  // Returns the bytes read, 0 at the end and -1 on an error. A read may give fewer bytes than
  // asked: a 1000-byte state may come as 600 and then 400, so loop until done.
  int64_t(CLAP_ABI* read)(const struct clap_istream* stream, void* buffer, uint64_t size);
} clap_istream_t;

typedef struct clap_ostream {
  void* ctx;
  // Like read, it may take just part of the buffer. Continue from the returned count and stop on
  // -1, or the saved state is cut short.
  int64_t(CLAP_ABI* write)(const struct clap_ostream* stream, const void* buffer, uint64_t size);
} clap_ostream_t;

typedef struct clap_plugin_state {
  bool(CLAP_ABI* save)(const clap_plugin_t* plugin, const clap_ostream_t* stream);
  bool(CLAP_ABI* load)(const clap_plugin_t* plugin, const clap_istream_t* stream);
} clap_plugin_state_t;

typedef struct clap_host_state {
  // Tells the host that the saved state is out of date. Parameter changes it already knows of need
  // no such call; state outside the parameters does.
  void(CLAP_ABI* mark_dirty)(const clap_host_t* host);
} clap_host_state_t;

// ---- extension: audio ports ----
static const char CLAP_EXT_AUDIO_PORTS[] = "clap.audio-ports";
static const char CLAP_PORT_MONO[] = "mono";
static const char CLAP_PORT_STEREO[] = "stereo";
enum {
  CLAP_AUDIO_PORT_IS_MAIN = 1 << 0,
  CLAP_AUDIO_PORT_SUPPORTS_64BITS = 1 << 1,
  CLAP_AUDIO_PORT_PREFERS_64BITS = 1 << 2,
  CLAP_AUDIO_PORT_REQUIRES_COMMON_SAMPLE_SIZE = 1 << 3,
};

typedef struct clap_audio_port_info {
  clap_id id;
  char name[CLAP_NAME_SIZE];
  uint32_t flags;
  uint32_t channel_count;
  // Compared as text with CLAP_PORT_MONO or CLAP_PORT_STEREO; null leaves the type unspecified. It
  // should agree with channel_count.
  const char* port_type;
  // Id of the port in the other direction that may share its buffer with this one, or
  // CLAP_INVALID_ID when the host must keep them apart.
  clap_id in_place_pair;
} clap_audio_port_info_t;

typedef struct clap_plugin_audio_ports {
  uint32_t(CLAP_ABI* count)(const clap_plugin_t* plugin, bool is_input);
  bool(CLAP_ABI* get)(const clap_plugin_t* plugin, uint32_t index, bool is_input,
                      clap_audio_port_info_t* info);
} clap_plugin_audio_ports_t;

// ---- extension: latency, tail ----
static const char CLAP_EXT_LATENCY[] = "clap.latency";
static const char CLAP_EXT_TAIL[] = "clap.tail";

// Latency in samples, which the host uses to delay other tracks to match.
typedef struct clap_plugin_latency {
  uint32_t(CLAP_ABI* get)(const clap_plugin_t* plugin);
} clap_plugin_latency_t;

// Tail length in samples after the input ends; values from INT32_MAX up mean an endless tail.
typedef struct clap_plugin_tail {
  uint32_t(CLAP_ABI* get)(const clap_plugin_t* plugin);
} clap_plugin_tail_t;

// ---- extension: gui ----
static const char CLAP_EXT_GUI[] = "clap.gui";
static const char CLAP_WINDOW_API_WIN32[] = "win32";
static const char CLAP_WINDOW_API_X11[] = "x11";
static const char CLAP_WINDOW_API_WAYLAND[] = "wayland";
static const char CLAP_WINDOW_API_COCOA[] = "cocoa";

// Plain stand-alone types for the native handles, so this header needs no Windows, Cocoa or X11
// header. The X11 one is an unsigned long because Xlib's window ids are.
typedef void* clap_hwnd;
typedef void* clap_nsview;
typedef void* clap_uiview;
typedef unsigned long clap_xwnd;

// The api string tells which union member is valid: compare it with the CLAP_WINDOW_API names
// before reading. The pointer members keep the union pointer-sized even on 64-bit Windows, where
// unsigned long has 4 bytes.
typedef struct clap_window {
  const char* api;
  union {
    clap_nsview cocoa;
    clap_uiview uikit;
    clap_xwnd x11;
    clap_hwnd win32;
    void* ptr;
  };
} clap_window_t;

typedef struct clap_gui_resize_hints {
  bool can_resize_horizontally;
  bool can_resize_vertically;
  bool preserve_aspect_ratio;
  uint32_t aspect_ratio_width;
  uint32_t aspect_ratio_height;
} clap_gui_resize_hints_t;

typedef struct clap_plugin_gui {
  bool(CLAP_ABI* is_api_supported)(const clap_plugin_t* plugin, const char* api, bool is_floating);
  bool(CLAP_ABI* get_preferred_api)(const clap_plugin_t* plugin, const char** api,
                                    bool* is_floating);
  bool(CLAP_ABI* create)(const clap_plugin_t* plugin, const char* api, bool is_floating);
  void(CLAP_ABI* destroy)(const clap_plugin_t* plugin);
  bool(CLAP_ABI* set_scale)(const clap_plugin_t* plugin, double scale);
  bool(CLAP_ABI* get_size)(const clap_plugin_t* plugin, uint32_t* width, uint32_t* height);
  bool(CLAP_ABI* can_resize)(const clap_plugin_t* plugin);
  bool(CLAP_ABI* get_resize_hints)(const clap_plugin_t* plugin, clap_gui_resize_hints_t* hints);
  // Width and height go in as the wanted size and come back as the nearest one the window can
  // take. The host then passes the result to set_size.
  bool(CLAP_ABI* adjust_size)(const clap_plugin_t* plugin, uint32_t* width, uint32_t* height);
  bool(CLAP_ABI* set_size)(const clap_plugin_t* plugin, uint32_t width, uint32_t height);
  // For an embedded window; set_transient is the counterpart for a floating one, which stays above
  // the given window instead of inside it.
  bool(CLAP_ABI* set_parent)(const clap_plugin_t* plugin, const clap_window_t* window);
  bool(CLAP_ABI* set_transient)(const clap_plugin_t* plugin, const clap_window_t* window);
  void(CLAP_ABI* suggest_title)(const clap_plugin_t* plugin, const char* title);
  bool(CLAP_ABI* show)(const clap_plugin_t* plugin);
  bool(CLAP_ABI* hide)(const clap_plugin_t* plugin);
} clap_plugin_gui_t;

typedef struct clap_host_gui {
  void(CLAP_ABI* resize_hints_changed)(const clap_host_t* host);
  bool(CLAP_ABI* request_resize)(const clap_host_t* host, uint32_t width, uint32_t height);
  bool(CLAP_ABI* request_show)(const clap_host_t* host);
  bool(CLAP_ABI* request_hide)(const clap_host_t* host);
  // With was_destroyed true the window is already gone, and the host still calls the plug-in's gui
  // destroy so that both sides agree it has ended.
  void(CLAP_ABI* closed)(const clap_host_t* host, bool was_destroyed);
} clap_host_gui_t;

// ---- extensions: timers, file descriptors, thread check, log ----
static const char CLAP_EXT_TIMER_SUPPORT[] = "clap.timer-support";
static const char CLAP_EXT_POSIX_FD_SUPPORT[] = "clap.posix-fd-support";
static const char CLAP_EXT_THREAD_CHECK[] = "clap.thread-check";
static const char CLAP_EXT_LOG[] = "clap.log";

typedef struct clap_plugin_timer_support {
  void(CLAP_ABI* on_timer)(const clap_plugin_t* plugin, clap_id timer_id);
} clap_plugin_timer_support_t;

typedef struct clap_host_timer_support {
  // The host chooses the id and writes it to timer_id. Keep it: on_timer reports it, and
  // unregister_timer needs it.
  bool(CLAP_ABI* register_timer)(const clap_host_t* host, uint32_t period_ms, clap_id* timer_id);
  bool(CLAP_ABI* unregister_timer)(const clap_host_t* host, clap_id timer_id);
} clap_host_timer_support_t;

typedef uint32_t clap_posix_fd_flags_t;
enum {
  CLAP_POSIX_FD_READ = 1 << 0,
  CLAP_POSIX_FD_WRITE = 1 << 1,
  CLAP_POSIX_FD_ERROR = 1 << 2,
};

typedef struct clap_plugin_posix_fd_support {
  void(CLAP_ABI* on_fd)(const clap_plugin_t* plugin, int fd, clap_posix_fd_flags_t flags);
} clap_plugin_posix_fd_support_t;

typedef struct clap_host_posix_fd_support {
  bool(CLAP_ABI* register_fd)(const clap_host_t* host, int fd, clap_posix_fd_flags_t flags);
  bool(CLAP_ABI* modify_fd)(const clap_host_t* host, int fd, clap_posix_fd_flags_t flags);
  bool(CLAP_ABI* unregister_fd)(const clap_host_t* host, int fd);
} clap_host_posix_fd_support_t;

typedef struct clap_host_thread_check {
  bool(CLAP_ABI* is_main_thread)(const clap_host_t* host);
  bool(CLAP_ABI* is_audio_thread)(const clap_host_t* host);
} clap_host_thread_check_t;

typedef int32_t clap_log_severity;
enum {
  CLAP_LOG_DEBUG = 0,
  CLAP_LOG_INFO = 1,
  CLAP_LOG_WARNING = 2,
  CLAP_LOG_ERROR = 3,
  CLAP_LOG_FATAL = 4,
  CLAP_LOG_HOST_MISBEHAVING = 5,
  CLAP_LOG_PLUGIN_MISBEHAVING = 6,
};

typedef struct clap_host_log {
  void(CLAP_ABI* log)(const clap_host_t* host, clap_log_severity severity, const char* msg);
} clap_host_log_t;

// ---- extension: preset load ----
static const char CLAP_EXT_PRESET_LOAD[] = "clap.preset-load/2";
// An older id for the same extension. A get_extension that matches both strings also serves hosts
// that ask by the draft name.
static const char CLAP_EXT_PRESET_LOAD_COMPAT[] = "clap.preset-load.draft/2";
enum {
  CLAP_PRESET_DISCOVERY_LOCATION_FILE = 0,
  CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN = 1,
};

typedef struct clap_plugin_preset_load {
  // For kind PLUGIN the location is null and load_key alone picks the preset; it is the key the
  // provider gave to begin_preset, so the two must keep using the same keys.
  bool(CLAP_ABI* from_location)(const clap_plugin_t* plugin, uint32_t location_kind,
                                const char* location, const char* load_key);
} clap_plugin_preset_load_t;

typedef struct clap_host_preset_load {
  // os_error is the system's error number, or 0 when the failure has none, as with an unknown
  // load_key.
  void(CLAP_ABI* on_error)(const clap_host_t* host, uint32_t location_kind, const char* location,
                           const char* load_key, int32_t os_error, const char* msg);
  void(CLAP_ABI* loaded)(const clap_host_t* host, uint32_t location_kind, const char* location,
                         const char* load_key);
} clap_host_preset_load_t;

// ---- preset discovery: a factory of providers that list presets without a plug-in ----
static const char CLAP_PRESET_DISCOVERY_FACTORY_ID[] = "clap.preset-discovery-factory/2";
static const char CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT[] =
    "clap.preset-discovery-factory/draft-2";

typedef uint64_t clap_timestamp;
// Timestamps count seconds from the Unix epoch, with 0 reserved for "not known".
static const clap_timestamp CLAP_TIMESTAMP_UNKNOWN = 0;

// A plug-in of any format a preset fits: the format's lower-case name and its id there.
typedef struct clap_universal_plugin_id {
  const char* abi;
  const char* id;
} clap_universal_plugin_id_t;

// What a location, a sound pack or a preset holds.
enum {
  CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT = 1 << 0,
  CLAP_PRESET_DISCOVERY_IS_USER_CONTENT = 1 << 1,
  CLAP_PRESET_DISCOVERY_IS_DEMO_CONTENT = 1 << 2,
  CLAP_PRESET_DISCOVERY_IS_FAVORITE = 1 << 3,
};

// The host's side of one get_metadata call: begin_preset opens each preset (false: stop
// listing), the calls after it describe that preset. Not thread-safe.
typedef struct clap_preset_discovery_metadata_receiver {
  // The receiver's own pointer, for finding its object again in the callbacks. The preset bench
  // sets just begin_preset, add_plugin_id, set_flags and add_creator and leaves the others null,
  // so a provider that calls more of them needs that receiver extended too.
  void* receiver_data;
  void(CLAP_ABI* on_error)(const struct clap_preset_discovery_metadata_receiver* receiver,
                           int32_t os_error, const char* error_message);
  // The load_key later goes to from_location to load this preset. A file holding a single preset
  // may pass null.
  bool(CLAP_ABI* begin_preset)(const struct clap_preset_discovery_metadata_receiver* receiver,
                               const char* name, const char* load_key);
  void(CLAP_ABI* add_plugin_id)(const struct clap_preset_discovery_metadata_receiver* receiver,
                                const clap_universal_plugin_id_t* plugin_id);
  void(CLAP_ABI* set_soundpack_id)(const struct clap_preset_discovery_metadata_receiver* receiver,
                                   const char* soundpack_id);
  void(CLAP_ABI* set_flags)(const struct clap_preset_discovery_metadata_receiver* receiver,
                            uint32_t flags);
  void(CLAP_ABI* add_creator)(const struct clap_preset_discovery_metadata_receiver* receiver,
                              const char* creator);
  void(CLAP_ABI* set_description)(const struct clap_preset_discovery_metadata_receiver* receiver,
                                  const char* description);
  void(CLAP_ABI* set_timestamps)(const struct clap_preset_discovery_metadata_receiver* receiver,
                                 clap_timestamp creation_time, clap_timestamp modification_time);
  void(CLAP_ABI* add_feature)(const struct clap_preset_discovery_metadata_receiver* receiver,
                              const char* feature);
  void(CLAP_ABI* add_extra_info)(const struct clap_preset_discovery_metadata_receiver* receiver,
                                 const char* key, const char* value);
} clap_preset_discovery_metadata_receiver_t;

// A kind of preset file (the extension without its dot; empty or null: any file).
typedef struct clap_preset_discovery_filetype {
  const char* name;
  const char* description;
  const char* file_extension;
} clap_preset_discovery_filetype_t;

// Where presets are: a file or folder (kind FILE), or the plug-in file itself (kind PLUGIN,
// location null).
typedef struct clap_preset_discovery_location {
  uint32_t flags;
  const char* name;
  uint32_t kind;
  const char* location;
} clap_preset_discovery_location_t;

typedef struct clap_preset_discovery_soundpack {
  uint32_t flags;
  const char* id;
  const char* name;
  const char* description;
  const char* homepage_url;
  const char* vendor;
  const char* image_path;
  clap_timestamp release_timestamp;
} clap_preset_discovery_soundpack_t;

typedef struct clap_preset_discovery_provider_descriptor {
  clap_version_t clap_version;
  const char* id;
  const char* name;
  const char* vendor;
} clap_preset_discovery_provider_descriptor_t;

// One provider, made for one indexer: init declares its locations to the indexer,
// get_metadata lists the presets of one location. Not thread-safe.
typedef struct clap_preset_discovery_provider {
  const clap_preset_discovery_provider_descriptor_t* desc;
  void* provider_data;
  // Must come before get_metadata. The bench follows this order: create, init, listings, then
  // destroy.
  bool(CLAP_ABI* init)(const struct clap_preset_discovery_provider* provider);
  void(CLAP_ABI* destroy)(const struct clap_preset_discovery_provider* provider);
  bool(CLAP_ABI* get_metadata)(const struct clap_preset_discovery_provider* provider,
                               uint32_t location_kind, const char* location,
                               const clap_preset_discovery_metadata_receiver_t* metadata_receiver);
  const void*(CLAP_ABI* get_extension)(const struct clap_preset_discovery_provider* provider,
                                       const char* extension_id);
} clap_preset_discovery_provider_t;

// The host's indexer, which a provider declares its file types, locations and sound packs
// to (from its init on; never from the factory's create).
typedef struct clap_preset_discovery_indexer {
  clap_version_t clap_version;
  const char* name;
  const char* vendor;
  const char* url;
  const char* version;
  // The indexer's own pointer; it follows the four strings, at offset 48 on 64-bit and 28 on
  // 32-bit.
  void* indexer_data;
  bool(CLAP_ABI* declare_filetype)(const struct clap_preset_discovery_indexer* indexer,
                                   const clap_preset_discovery_filetype_t* filetype);
  bool(CLAP_ABI* declare_location)(const struct clap_preset_discovery_indexer* indexer,
                                   const clap_preset_discovery_location_t* location);
  bool(CLAP_ABI* declare_soundpack)(const struct clap_preset_discovery_indexer* indexer,
                                    const clap_preset_discovery_soundpack_t* soundpack);
  const void*(CLAP_ABI* get_extension)(const struct clap_preset_discovery_indexer* indexer,
                                       const char* extension_id);
} clap_preset_discovery_indexer_t;

// Every call thread-safe; a provider is freed by its own destroy.
typedef struct clap_preset_discovery_factory {
  uint32_t(CLAP_ABI* count)(const struct clap_preset_discovery_factory* factory);
  const clap_preset_discovery_provider_descriptor_t*(CLAP_ABI* get_descriptor)(
      const struct clap_preset_discovery_factory* factory, uint32_t index);
  // Takes an id from get_descriptor; the bench passes that of index 0. The indexer must outlive
  // the provider, which may call it from init on.
  const clap_preset_discovery_provider_t*(CLAP_ABI* create)(
      const struct clap_preset_discovery_factory* factory,
      const clap_preset_discovery_indexer_t* indexer, const char* provider_id);
} clap_preset_discovery_factory_t;

}  // extern "C"

// The layouts, as the interface fixes them for 64-bit targets and 32-bit Windows.
#define GW_CLAP_LAYOUT(type, x64, x86) \
  static_assert(sizeof(type) == (sizeof(void*) == 8 ? (x64) : (x86)), #type " size")
GW_CLAP_LAYOUT(clap_version_t, 12, 12);
GW_CLAP_LAYOUT(clap_host_t, 88, 48);
GW_CLAP_LAYOUT(clap_event_header_t, 16, 16);
// The fields end at byte 26 and the double is aligned to 32, giving 40 on both targets. A 32-bit
// ABI that aligns doubles to 4 would place it at 28 and give 36, so the build would stop here.
GW_CLAP_LAYOUT(clap_event_note_t, 40, 40);
GW_CLAP_LAYOUT(clap_event_param_value_t, 56, 48);
GW_CLAP_LAYOUT(clap_event_param_mod_t, 56, 48);
GW_CLAP_LAYOUT(clap_event_param_gesture_t, 20, 20);
GW_CLAP_LAYOUT(clap_event_transport_t, 104, 104);
GW_CLAP_LAYOUT(clap_event_midi_t, 24, 24);
GW_CLAP_LAYOUT(clap_input_events_t, 24, 12);
GW_CLAP_LAYOUT(clap_output_events_t, 16, 8);
GW_CLAP_LAYOUT(clap_audio_buffer_t, 32, 24);
GW_CLAP_LAYOUT(clap_process_t, 64, 40);
GW_CLAP_LAYOUT(clap_plugin_descriptor_t, 88, 48);
GW_CLAP_LAYOUT(clap_plugin_t, 96, 48);
GW_CLAP_LAYOUT(clap_plugin_entry_t, 40, 24);
GW_CLAP_LAYOUT(clap_plugin_factory_t, 24, 12);
// On 64-bit: 4 + 4 + 8 + 256 + 1024 = 1296, then three doubles. On 32-bit the pointer saves 4
// bytes, but aligning the doubles adds them back, hence 1320 twice.
GW_CLAP_LAYOUT(clap_param_info_t, 1320, 1320);
GW_CLAP_LAYOUT(clap_plugin_params_t, 48, 24);
GW_CLAP_LAYOUT(clap_host_params_t, 24, 12);
GW_CLAP_LAYOUT(clap_istream_t, 16, 8);
GW_CLAP_LAYOUT(clap_ostream_t, 16, 8);
GW_CLAP_LAYOUT(clap_plugin_state_t, 16, 8);
// The fields end at 284 on 64-bit and are rounded up to 288 for the pointer's alignment; on 32-bit
// they end at 276 with nothing to add.
GW_CLAP_LAYOUT(clap_audio_port_info_t, 288, 276);
GW_CLAP_LAYOUT(clap_plugin_audio_ports_t, 16, 8);
GW_CLAP_LAYOUT(clap_window_t, 16, 8);
GW_CLAP_LAYOUT(clap_gui_resize_hints_t, 12, 12);
GW_CLAP_LAYOUT(clap_plugin_gui_t, 120, 60);
GW_CLAP_LAYOUT(clap_host_gui_t, 40, 20);
GW_CLAP_LAYOUT(clap_host_timer_support_t, 16, 8);
GW_CLAP_LAYOUT(clap_host_posix_fd_support_t, 24, 12);
GW_CLAP_LAYOUT(clap_host_thread_check_t, 16, 8);
GW_CLAP_LAYOUT(clap_plugin_preset_load_t, 8, 4);
GW_CLAP_LAYOUT(clap_host_preset_load_t, 16, 8);
GW_CLAP_LAYOUT(clap_universal_plugin_id_t, 16, 8);
GW_CLAP_LAYOUT(clap_preset_discovery_metadata_receiver_t, 88, 44);
GW_CLAP_LAYOUT(clap_preset_discovery_filetype_t, 24, 12);
GW_CLAP_LAYOUT(clap_preset_discovery_location_t, 32, 16);
GW_CLAP_LAYOUT(clap_preset_discovery_soundpack_t, 64, 40);
GW_CLAP_LAYOUT(clap_preset_discovery_provider_descriptor_t, 40, 24);
GW_CLAP_LAYOUT(clap_preset_discovery_provider_t, 48, 24);
GW_CLAP_LAYOUT(clap_preset_discovery_indexer_t, 88, 48);
GW_CLAP_LAYOUT(clap_preset_discovery_factory_t, 24, 12);
// Sizes alone miss two swapped fields of equal width, so offsets of late fields are checked too.
// Here: header 16, id 4, padding 4, cookie 8, then 10 bytes of note address, rounded from 42 up to
// 48.
static_assert(offsetof(clap_event_param_value_t, value) == (sizeof(void*) == 8 ? 48 : 40), "");
static_assert(offsetof(clap_event_transport_t, bar_number) == 96, "");
static_assert(offsetof(clap_process_t, in_events) == (sizeof(void*) == 8 ? 48 : 32), "");
static_assert(offsetof(clap_param_info_t, min_value) == 1296, "");
static_assert(offsetof(clap_audio_port_info_t, port_type) == (sizeof(void*) == 8 ? 272 : 268), "");
static_assert(offsetof(clap_plugin_entry_t, init) == (sizeof(void*) == 8 ? 16 : 12), "");
static_assert(offsetof(clap_preset_discovery_metadata_receiver_t, add_extra_info) ==
                  (sizeof(void*) == 8 ? 80 : 40),
              "");
static_assert(offsetof(clap_preset_discovery_location_t, kind) == (sizeof(void*) == 8 ? 16 : 8),
              "");
static_assert(offsetof(clap_preset_discovery_location_t, location) ==
                  (sizeof(void*) == 8 ? 24 : 12),
              "");
// The 64-bit timestamp needs 8-byte alignment: on 32-bit the flags and six pointers end at 28, so
// it moves to 32.
static_assert(offsetof(clap_preset_discovery_soundpack_t, release_timestamp) ==
                  (sizeof(void*) == 8 ? 56 : 32),
              "");
static_assert(offsetof(clap_preset_discovery_provider_descriptor_t, id) ==
                  (sizeof(void*) == 8 ? 16 : 12),
              "");
static_assert(offsetof(clap_preset_discovery_indexer_t, indexer_data) ==
                  (sizeof(void*) == 8 ? 48 : 28),
              "");
static_assert(offsetof(clap_preset_discovery_indexer_t, get_extension) ==
                  (sizeof(void*) == 8 ? 80 : 44),
              "");
static_assert(offsetof(clap_preset_discovery_provider_t, get_metadata) ==
                  (sizeof(void*) == 8 ? 32 : 16),
              "");
#undef GW_CLAP_LAYOUT
