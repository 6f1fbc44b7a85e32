// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/host/desktop_portal_xdg.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/host/dbus_library_xdg.h"
#include "platform/host/environment_posix.h"

namespace vpc::host {
namespace {

namespace fs = std::filesystem;

// libdbus, loaded by AskPortalForFolder before anything here is called.
const DBusLibrary& D() {
  // The dereference has no null check: AskPortalForFolder returns early when LoadDBus() gives
  // null, so nothing in this namespace may run before that test.
  return *LoadDBus();
}

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kFileChooser = "org.freedesktop.portal.FileChooser";
constexpr const char* kRequest = "org.freedesktop.portal.Request";
// How long the portal may take to take the request (the bus may start it
// for it); the player's own answer may take as long as the player likes.
constexpr auto kTakeLimit = std::chrono::seconds(25);
// The longest single wait for the bus, so while_waiting still runs about 50 times a second (1000 /
// 20) while nothing arrives.
constexpr int kPollMilliseconds = 20;
// The Response's codes: chosen, cancelled by the player; any other is an end
// of the portal's own.
constexpr dbus_uint32_t kChosen = 0;
constexpr dbus_uint32_t kCancelled = 1;

// libdbus wants a private connection closed before its last reference goes, so dropping the
// reference alone is not enough. Connect opens only private ones, which makes the close this
// owner's job.
struct CloseConnection {
  void operator()(DBusConnection* bus) const {
    D().dbus_connection_close(bus);
    D().dbus_connection_unref(bus);
  }
};
using Connection = std::unique_ptr<DBusConnection, CloseConnection>;

struct UnrefMessage {
  void operator()(DBusMessage* message) const { D().dbus_message_unref(message); }
};
using Message = std::unique_ptr<DBusMessage, UnrefMessage>;

// Pairs the init that libdbus needs before it is handed a DBusError with the free of the strings
// it may put there. Not copyable, since two copies would free the same strings.
class Error {
 public:
  Error() { D().dbus_error_init(&error_); }
  ~Error() { D().dbus_error_free(&error_); }
  Error(const Error&) = delete;
  Error& operator=(const Error&) = delete;
  DBusError* get() { return &error_; }
  bool set() const { return D().dbus_error_is_set(&error_) != 0; }

 private:
  DBusError error_{};
};

// The session bus as the environment names it, else the user's bus socket
// in the runtime folder. Never a bus started for the purpose (libdbus's
// autolaunch), which would outlive the program.
std::string SessionBusAddress() {
  // An address from the environment is taken as it stands. If connecting to it fails, Connect
  // gives up and does not go on to the runtime folder's socket.
  if (std::string address = EnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"); !address.empty()) {
    return address;
  }
  const std::string runtime = EnvironmentVariable("XDG_RUNTIME_DIR");
  if (runtime.empty()) return "";
  const std::string socket = runtime + "/bus";
  struct stat info {};
  if (::stat(socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) return "";
  // The address syntax gives characters such as ',' and ';' a meaning of their own, so a path has
  // to be escaped: "/run/a,b/bus" becomes "/run/a%2cb/bus".
  char* escaped = D().dbus_address_escape_value(socket.c_str());
  if (escaped == nullptr) return "";
  std::string address = std::string("unix:path=") + escaped;
  // The escaped text is libdbus's memory, so it goes back through dbus_free, after its bytes have
  // been copied into `address`.
  D().dbus_free(escaped);
  return address;
}

Connection Connect() {
  const std::string address = SessionBusAddress();
  if (address.empty()) return nullptr;
  Error error;
  // Private rather than shared, so that closing it cannot cut off another user of the same bus in
  // this process.
  Connection bus(D().dbus_connection_open_private(address.c_str(), error.get()));
  if (!bus) return nullptr;
  // With this off, a lost bus shows up as a zero from dbus_connection_read_write; with it on,
  // libdbus would end the whole process.
  D().dbus_connection_set_exit_on_disconnect(bus.get(), FALSE);
  // Registering gets the connection its unique name, which AskPortalForFolder builds the request's
  // path from. On failure the returning `bus` closes the connection.
  if (D().dbus_bus_register(bus.get(), error.get()) == 0) return nullptr;
  return bus;
}

// Because an error is passed in, dbus_bus_add_match waits for the bus's reply, so the rule is in
// force once this returns true. Calls that can lead to a Response may be sent only after that.
bool WatchResponses(DBusConnection* bus, const std::string& request) {
  const std::string rule = std::string("type='signal',interface='") + kRequest +
                           "',member='Response',path='" + request + "'";
  Error error;
  D().dbus_bus_add_match(bus, rule.c_str(), error.get());
  return !error.set();
}

// One entry of the call's a{sv} options, of a basic type.
void AppendOption(DBusMessageIter* options, const char* key, int type, const void* value) {
  DBusMessageIter entry;
  DBusMessageIter variant;
  // A basic type's code is also its signature: DBUS_TYPE_BOOLEAN is 'b', which gives "b".
  const char signature[] = {static_cast<char>(type), '\0'};
  D().dbus_message_iter_open_container(options, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
  D().dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
  D().dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, signature, &variant);
  D().dbus_message_iter_append_basic(&variant, type, value);
  D().dbus_message_iter_close_container(&entry, &variant);
  D().dbus_message_iter_close_container(options, &entry);
}

// The folder to start in, as the portal takes it: its bytes and a NUL.
void AppendFolderOption(DBusMessageIter* options, const fs::path& folder) {
  const std::string& bytes = folder.native();
  const char* key = "current_folder";
  const char* data = bytes.c_str();
  DBusMessageIter entry;
  DBusMessageIter variant;
  DBusMessageIter array;
  D().dbus_message_iter_open_container(options, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
  D().dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
  // Sent as bytes and not as a string, because a D-Bus string must be valid UTF-8 and a POSIX path
  // need not be.
  D().dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "ay", &variant);
  D().dbus_message_iter_open_container(&variant, DBUS_TYPE_ARRAY, "y", &array);
  // The count takes in the NUL that c_str() supplies: "/home/a" has 7 bytes and goes as 8. libdbus
  // wants the address of the data pointer, not the pointer itself.
  D().dbus_message_iter_append_fixed_array(&array, DBUS_TYPE_BYTE, &data,
                                           static_cast<int>(bytes.size() + 1));
  D().dbus_message_iter_close_container(&variant, &array);
  D().dbus_message_iter_close_container(&entry, &variant);
  D().dbus_message_iter_close_container(options, &entry);
}

// Builds the call's arguments in the order the method's signature fixes: parent window, title,
// then the a{sv} options. The token must be the one AskPortalForFolder put into the path it
// watches, or the Response would be looked for in the wrong place.
Message OpenFileCall(const std::string& title, const fs::path& from, const std::string& token) {
  Message call(D().dbus_message_new_method_call(kPortal, kPortalPath, kFileChooser, "OpenFile"));
  if (!call) return nullptr;
  DBusMessageIter args;
  DBusMessageIter options;
  const char* parent = "";
  const char* title_text = title.c_str();
  const char* token_text = token.c_str();
  // A dbus_bool_t is 32 bits wide and libdbus reads that many, so a C++ bool must not stand in for
  // it.
  const dbus_bool_t yes = TRUE;
  D().dbus_message_iter_init_append(call.get(), &args);
  D().dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &parent);
  D().dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &title_text);
  D().dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &options);
  AppendOption(&options, "handle_token", DBUS_TYPE_STRING, &token_text);
  AppendOption(&options, "directory", DBUS_TYPE_BOOLEAN, &yes);
  AppendOption(&options, "modal", DBUS_TYPE_BOOLEAN, &yes);
  // With no starting folder the key is left out altogether.
  if (!from.empty()) AppendFolderOption(&options, from);
  D().dbus_message_iter_close_container(&args, &options);
  return call;
}

// The first of the Response's "uris", when it is a file: URI.
std::optional<fs::path> ChosenFolder(DBusMessageIter* results) {
  // Past the last entry the argument type is no longer DICT_ENTRY, which ends the loop. Entries
  // under other keys are passed over.
  for (; D().dbus_message_iter_get_arg_type(results) == DBUS_TYPE_DICT_ENTRY;
       D().dbus_message_iter_next(results)) {
    DBusMessageIter entry;
    D().dbus_message_iter_recurse(results, &entry);
    const char* key = nullptr;
    if (D().dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_STRING) continue;
    D().dbus_message_iter_get_basic(&entry, &key);
    // The order of these tests matters: dbus_message_iter_next moves `entry` from the key to its
    // value, and the type test then looks at that value.
    if (std::strcmp(key, "uris") != 0 || D().dbus_message_iter_next(&entry) == 0 ||
        D().dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_VARIANT) {
      continue;
    }
    DBusMessageIter variant;
    DBusMessageIter uris;
    D().dbus_message_iter_recurse(&entry, &variant);
    if (D().dbus_message_iter_get_arg_type(&variant) != DBUS_TYPE_ARRAY) return std::nullopt;
    D().dbus_message_iter_recurse(&variant, &uris);
    // An empty array has no string at its start, so it ends here too. Further strings are not
    // looked at.
    if (D().dbus_message_iter_get_arg_type(&uris) != DBUS_TYPE_STRING) return std::nullopt;
    const char* uri = nullptr;
    D().dbus_message_iter_get_basic(&uris, &uri);
    fs::path folder = PathOfFileUri(uri);
    // PathOfFileUri answers an unusable URI with an empty path, which must not pass for a folder
    // that was chosen.
    if (folder.empty()) return std::nullopt;
    return folder;
  }
  return std::nullopt;
}

// Reads the code first, then the results after it. A malformed message or an unknown code gives
// the default answer, while a cancel counts as asked.
ChooserAnswer ReadResponse(DBusMessage* response) {
  DBusMessageIter args;
  if (D().dbus_message_iter_init(response, &args) == 0 ||
      D().dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_UINT32) {
    return {};
  }
  dbus_uint32_t code = 0;
  D().dbus_message_iter_get_basic(&args, &code);
  if (code == kCancelled) return {true, std::nullopt};
  if (code != kChosen) return {};
  // Set before the results are read, so a choice without a usable URI is still asked, with no
  // folder, and looks like a cancel to the caller.
  ChooserAnswer answer{true, std::nullopt};
  if (D().dbus_message_iter_next(&args) != 0 &&
      D().dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_ARRAY) {
    DBusMessageIter results;
    D().dbus_message_iter_recurse(&args, &results);
    answer.folder = ChosenFolder(&results);
  }
  return answer;
}

// A request left unanswered (the run ended meanwhile) is closed, so that
// its dialog does not stay on the desktop.
class OpenRequest {
 public:
  // The connection is borrowed and must outlive this object. AskPortalForFolder declares `open`
  // after `bus`, so `open` is destroyed first.
  explicit OpenRequest(DBusConnection* bus) : bus_(bus) {}
  ~OpenRequest() {
    // An empty path means there is nothing to close: the portal has not taken the request yet, or
    // has already answered it.
    if (path_.empty()) return;
    Message close(D().dbus_message_new_method_call(kPortal, path_.c_str(), kRequest, "Close"));
    if (!close) return;
    D().dbus_message_set_no_reply(close.get(), TRUE);
    D().dbus_connection_send(bus_, close.get(), nullptr);
    // Sending only queues the message. The connection is closed soon after this, so without the
    // flush the Close might never leave.
    D().dbus_connection_flush(bus_);
  }
  OpenRequest(const OpenRequest&) = delete;
  OpenRequest& operator=(const OpenRequest&) = delete;
  void Taken(std::string path) { path_ = std::move(path); }
  void Answered() { path_.clear(); }

 private:
  DBusConnection* bus_;
  std::string path_;
};

}  // namespace

fs::path PathOfFileUri(const std::string& uri) {
  std::string_view rest = uri;
  if (!rest.starts_with("file://")) return {};
  rest.remove_prefix(7);
  if (rest.starts_with("localhost/")) rest.remove_prefix(9);
  if (!rest.starts_with('/')) return {};  // another machine's
  std::string path;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] != '%') {
      path += rest[i];
      continue;
    }
    // Both digits must be there: in "/a%4" the '%' is at 2 and the size is 4, so 2 + 2 >= 4
    // refuses it.
    if (i + 2 >= rest.size()) return {};
    const auto digit = [](char c) {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    const int high = digit(rest[i + 1]);
    const int low = digit(rest[i + 2]);
    // "%00" is refused along with bad digits, as a NUL would cut the path short in any call that
    // takes a C string.
    if (high < 0 || low < 0 || (high == 0 && low == 0)) return {};
    // "%20" gives 2 * 16 + 0 = 32, a space. Each escape is one raw byte, so a multi-byte UTF-8
    // character comes together over several rounds.
    path += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return path;
}

// Connects, watches for the Response, sends the call, then polls in one loop for both the call's
// reply and the Response. The reply only says that the request was taken and under which path; the
// Response carries the player's answer. Each early return of {} means that the portal could not be
// asked.
ChooserAnswer AskPortalForFolder(const std::string& title, const fs::path& from,
                                 const std::function<void()>& while_waiting) {
  if (LoadDBus() == nullptr) return {};  // without libdbus, no bus to ask
  const Connection bus = Connect();
  if (!bus) return {};
  // The request's object path is known before the call, from the token, so
  // that its Response cannot come before it is watched for.
  std::string sender = D().dbus_bus_get_unique_name(bus.get());
  // An object path element allows only letters, digits and underscores, so the unique name ":1.42"
  // becomes "1_42".
  sender.erase(0, sender.find_first_not_of(':'));
  for (char& c : sender) {
    if (c == '.') c = '_';
  }
  // The token is the same for each ask of this process; the paths still differ, since each ask has
  // a new connection with its own unique name.
  const std::string token = "vkstrt" + std::to_string(::getpid());
  std::string request = std::string(kPortalPath) + "/request/" + sender + "/" + token;
  if (!WatchResponses(bus.get(), request)) return {};
  const Message call = OpenFileCall(title, from, token);
  dbus_uint32_t serial = 0;
  if (!call || D().dbus_connection_send(bus.get(), call.get(), &serial) == 0) return {};

  OpenRequest open(bus.get());
  bool taken = false;
  const auto take_by = std::chrono::steady_clock::now() + kTakeLimit;
  for (;;) {
    // Also writes out the call queued above. Zero means that the bus is gone. It dispatches
    // nothing, so the messages are popped by hand below.
    if (D().dbus_connection_read_write(bus.get(), kPollMilliseconds) == 0) return {};
    while (const Message message{D().dbus_connection_pop_message(bus.get())}) {
      const int type = D().dbus_message_get_type(message.get());
      // The serial ties a reply to this call; once it is taken, only a Response on the request's
      // path matters.
      if (!taken && D().dbus_message_get_reply_serial(message.get()) == serial) {
        // An error: no portal on the bus, or no chooser in it.
        if (type != DBUS_MESSAGE_TYPE_METHOD_RETURN) return {};
        taken = true;
        const char* handle = nullptr;
        if (D().dbus_message_get_args(message.get(), nullptr, DBUS_TYPE_OBJECT_PATH, &handle,
                                      DBUS_TYPE_INVALID) != 0 &&
            request != handle) {
          // `handle` points into the message, so it is copied here, before the message is
          // released. The first watch covers the expected path only, hence the second.
          request = handle;  // an older portal's own path
          if (!WatchResponses(bus.get(), request)) return {};
        }
        open.Taken(request);
      } else if (D().dbus_message_is_signal(message.get(), kRequest, "Response") != 0 &&
                 D().dbus_message_has_path(message.get(), request.c_str()) != 0) {
        // Must come before the return, or the destructor of `open` would send Close for a request
        // that is already over.
        open.Answered();
        return ReadResponse(message.get());
      }
    }
    // The limit holds only until the request is taken; after that the loop waits as long as the
    // dialog is open.
    if (!taken && std::chrono::steady_clock::now() > take_by) return {};
    // Runs on the calling thread between polls. If it throws, unwinding destroys `open`, which
    // closes a taken request.
    while_waiting();
  }
}

}  // namespace vpc::host
