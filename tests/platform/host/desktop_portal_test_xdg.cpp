// SPDX-License-Identifier: GPL-2.0-or-later
// The desktop portal's folder chooser, asked over a private session bus
// (dbus-daemon) of the test's own, where a stand-in portal on a thread of
// the test answers as the real one does.
#include "platform/host/desktop_portal_xdg.h"

#include <dbus/dbus.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/host/environment_override.h"
#include "platform/host/process.h"
#include "support/file_contents.h"
#include "support/scratch_folder.h"

namespace vpc::host {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// Checks how a folder choice is fetched from the desktop portal: first the decoding of file URIs,
// then whole conversations over D-Bus. SetUp starts a bus and reads its address from the daemon's
// output, StartPortal puts a scripted portal on it in a thread, and Ask runs the code under test
// against that address. The portal records the call in asked_, returns a request handle and later
// signals the outcome that PortalPlay dictates. Where a test wants an answer, StartPortal has to
// come before Ask, and the thread must be joined before another portal starts.
TEST(DesktopPortal, FileUrisAreHostPaths) {
  const struct {
    const char* uri;
    const char* path;
  } cases[] = {
      {"file:///home/p/My%20Add-on", "/home/p/My Add-on"},
      {"file://localhost/srv/%D0%94", "/srv/\xD0\x94"},
      {"file:///plain", "/plain"},
      {"file://other-host/srv", ""},  // another machine's
      {"https://example.org/a", ""},
      {"file:///cut%2", ""},
      {"file:///bad%zz", ""},
      {"file:///nul%00here", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PathOfFileUri(c.uri), fs::path(c.path)) << c.uri;
}

// What the stand-in portal does with an OpenFile call.
struct PortalPlay {
  dbus_uint32_t code = 0;    // the Response's: 0 chosen, 1 cancelled, 2 ended
  std::string uri;           // what was chosen
  bool reply_error = false;  // no FileChooser: an error in place of a request
};

// What it was asked.
struct PortalAsked {
  std::string title;
  std::string token;
  bool directory = false;
  std::string folder;
};

class DesktopPortalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!FindOnPath("dbus-daemon")) GTEST_SKIP() << "needs dbus-daemon";
    // A bus with no services to start: a name nobody owns is an error.
    WriteFile(scratch_.path() / "bus.conf",
              "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
              " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
              "<busconfig><type>session</type><listen>unix:dir=" +
                  scratch_.path().string() +
                  "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                  "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                  "<allow own=\"*\"/></policy></busconfig>\n");
    ProcessStart start;
    start.executable = *FindOnPath("dbus-daemon");
    start.argv = {"dbus-daemon", "--config-file=" + (scratch_.path() / "bus.conf").string(),
                  "--nofork", "--print-address=1"};
    // Descriptor 1 is where --print-address writes, so the address lands in this file, which the
    // loop below polls.
    start.output_to = scratch_.path() / "address";
    start.working_folder = scratch_.path();
    start.discard_errors = true;  // what it cannot do as a test's bus (a file limit)
    std::error_code error;
    bus_ = std::make_unique<Process>(start, error);
    ASSERT_FALSE(error) << error.message();
    // Waits up to about five seconds, 500 rounds of 10 ms. The newline shows that the whole
    // address has been written, not just a part.
    for (int i = 0; i < 500 && address_.find('\n') == std::string::npos; ++i) {
      std::this_thread::sleep_for(milliseconds(10));
      address_ = ReadFile(start.output_to);
    }
    ASSERT_NE(address_.find('\n'), std::string::npos) << "dbus-daemon gave no address";
    address_.erase(address_.find('\n'));
  }

  void TearDown() override {
    // Tests without a portal, and those that have already joined it, have nothing to stop here. A
    // std::thread destroyed while still joinable would terminate the program.
    if (portal_.joinable()) {
      stop_ = true;
      portal_.join();
    }
  }

  // The stand-in portal, owning the portal's name until the test ends.
  void StartPortal(const PortalPlay& play) {
    // The thread uses this local by reference, so the function may not return until it is set,
    // which is the thread's last use of it. ServePortal sets it on failure too, or the wait would
    // never end. The play is copied instead, because the thread outlives the caller's argument.
    std::atomic<bool> ready = false;
    portal_ = std::thread([this, play, &ready] { ServePortal(play, ready); });
    while (!ready)
      std::this_thread::sleep_for(milliseconds(5));
  }

  ChooserAnswer Ask(const std::string& address) {
    const EnvironmentOverride bus("DBUS_SESSION_BUS_ADDRESS", address);
    return AskPortalForFolder("Open an add-on folder", "/srv/add-ons", [this] { ++waited_; });
  }

  // Declared before bus_ and so destroyed after it: the daemon's folder outlasts the process
  // object.
  test_support::ScratchFolder scratch_;
  std::unique_ptr<Process> bus_;
  std::string address_;
  std::thread portal_;
  std::atomic<bool> stop_ = false;
  // Filled on the portal thread before it sends a reply; tests read it once Ask has returned.
  PortalAsked asked_;
  int waited_ = 0;

 private:
  void ServePortal(const PortalPlay& play, std::atomic<bool>& ready) {
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* bus = dbus_connection_open_private(address_.c_str(), &error);
    // Opening a private connection does not register it, and the bus grants no name before that,
    // so the order is open, register, request.
    if (bus == nullptr || dbus_bus_register(bus, &error) == 0 ||
        dbus_bus_request_name(bus, "org.freedesktop.portal.Desktop", 0, &error) !=
            DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
      ADD_FAILURE() << "the stand-in portal cannot start: " << error.message;
      ready = true;
      return;
    }
    ready = true;
    // Blocks for about 10 ms at a time, so a raised stop_ is noticed soon; a lost connection ends
    // the loop as well.
    while (!stop_ && dbus_connection_read_write(bus, 10) != 0) {
      while (DBusMessage* call = dbus_connection_pop_message(bus)) {
        if (dbus_message_is_method_call(call, "org.freedesktop.portal.FileChooser", "OpenFile")) {
          Answer(bus, call, play);
        }
        dbus_message_unref(call);
      }
    }
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
  }

  void Answer(DBusConnection* bus, DBusMessage* call, const PortalPlay& play) {
    // Comes first because the request path below is built from the token it stores.
    Read(call);
    if (play.reply_error) {
      DBusMessage* reply = dbus_message_new_error(call, DBUS_ERROR_UNKNOWN_METHOD, "no chooser");
      dbus_connection_send(bus, reply, nullptr);
      dbus_message_unref(reply);
      return;
    }
    // Skips the leading colon of the caller's unique name, and the loop turns dots into
    // underscores: :1.42 becomes 1_42, the form the portal uses in request paths.
    std::string sender = dbus_message_get_sender(call) + 1;
    for (char& c : sender) {
      if (c == '.') c = '_';
    }
    const std::string path =
        "/org/freedesktop/portal/desktop/request/" + sender + "/" + asked_.token;
    const char* handle = path.c_str();
    DBusMessage* reply = dbus_message_new_method_return(call);
    dbus_message_append_args(reply, DBUS_TYPE_OBJECT_PATH, &handle, DBUS_TYPE_INVALID);
    dbus_connection_send(bus, reply, nullptr);
    dbus_message_unref(reply);
    // Sending need not write at once; without the flush the handle could be held back until after
    // the pause.
    dbus_connection_flush(bus);
    // The player takes a while.
    std::this_thread::sleep_for(milliseconds(200));
    DBusMessage* response =
        dbus_message_new_signal(path.c_str(), "org.freedesktop.portal.Request", "Response");
    DBusMessageIter args;
    DBusMessageIter results;
    dbus_message_iter_init_append(response, &args);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &play.code);
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &results);
    // With no URI the results dictionary is still opened and closed, just left empty, so the
    // signal keeps its signature ua{sv}.
    if (!play.uri.empty()) {
      DBusMessageIter entry;
      DBusMessageIter variant;
      DBusMessageIter uris;
      const char* key = "uris";
      const char* uri = play.uri.c_str();
      dbus_message_iter_open_container(&results, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
      dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
      dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "as", &variant);
      dbus_message_iter_open_container(&variant, DBUS_TYPE_ARRAY, "s", &uris);
      dbus_message_iter_append_basic(&uris, DBUS_TYPE_STRING, &uri);
      dbus_message_iter_close_container(&variant, &uris);
      dbus_message_iter_close_container(&entry, &variant);
      dbus_message_iter_close_container(&results, &entry);
    }
    dbus_message_iter_close_container(&args, &results);
    dbus_connection_send(bus, response, nullptr);
    dbus_message_unref(response);
    dbus_connection_flush(bus);
  }

  // The call's title and the options that matter.
  void Read(DBusMessage* call) {
    DBusMessageIter args;
    DBusMessageIter options;
    const char* text = nullptr;
    dbus_message_iter_init(call, &args);
    dbus_message_iter_next(&args);  // the parent window
    // The pointer leads into the message, so the text is copied into a std::string before the
    // message is released.
    dbus_message_iter_get_basic(&args, &text);
    asked_.title = text;
    dbus_message_iter_next(&args);
    dbus_message_iter_recurse(&args, &options);
    for (; dbus_message_iter_get_arg_type(&options) == DBUS_TYPE_DICT_ENTRY;
         dbus_message_iter_next(&options)) {
      DBusMessageIter entry;
      DBusMessageIter value;
      const char* key = nullptr;
      dbus_message_iter_recurse(&options, &entry);
      dbus_message_iter_get_basic(&entry, &key);
      dbus_message_iter_next(&entry);
      dbus_message_iter_recurse(&entry, &value);
      if (std::strcmp(key, "handle_token") == 0) {
        dbus_message_iter_get_basic(&value, &text);
        asked_.token = text;
      } else if (std::strcmp(key, "directory") == 0) {
        // A dbus_bool_t is four bytes wide, so reading straight into a bool would write past it.
        dbus_bool_t yes = FALSE;
        dbus_message_iter_get_basic(&value, &yes);
        asked_.directory = yes != 0;
      } else if (std::strcmp(key, "current_folder") == 0) {
        DBusMessageIter bytes;
        const char* data = nullptr;
        int length = 0;
        // The variant holds a byte array. The pointer obtained refers to the message's own data,
        // and length counts a closing NUL if one was sent, so assign keeps it.
        dbus_message_iter_recurse(&value, &bytes);
        dbus_message_iter_get_fixed_array(&bytes, &data, &length);
        asked_.folder.assign(data, static_cast<size_t>(length));
      }
    }
  }
};

TEST_F(DesktopPortalTest, TheChoiceIsTheFolderAndTheWindowKeepsAnswering) {
  StartPortal({0, "file:///srv/add-ons/My%20Pack", false});
  const ChooserAnswer answer = Ask(address_);
  EXPECT_TRUE(answer.asked);
  EXPECT_EQ(answer.folder, std::optional<fs::path>("/srv/add-ons/My Pack"));
  EXPECT_EQ(asked_.title, "Open an add-on folder");
  EXPECT_TRUE(asked_.directory);
  // The explicit length of 13 is twelve characters and the NUL; without it the expected string
  // would end before the NUL.
  EXPECT_EQ(asked_.folder, std::string("/srv/add-ons\0", 13)) << "the folder's bytes and a NUL";
  EXPECT_FALSE(asked_.token.empty());
  EXPECT_GT(waited_, 3) << "the caller's pump ran while the player chose";
}

TEST_F(DesktopPortalTest, ACancelIsAnAnswerAndAnEndOfThePortalsOwnIsNone) {
  const struct {
    PortalPlay play;
    // Whether the portal settled the question: a cancel and an unusable https URI both do, without
    // yielding a folder.
    bool asked;
  } cases[] = {
      {{1, "", false}, true},   // the player cancelled: the library stays
      {{2, "", false}, false},  // the portal ended it: the caller's own chooser
      {{0, "", true}, false},   // no FileChooser in this portal
      {{0, "https://example.org/x", false}, true},
  };
  for (const auto& c : cases) {
    StartPortal(c.play);
    const ChooserAnswer answer = Ask(address_);
    EXPECT_EQ(answer.asked, c.asked) << c.play.code << ' ' << c.play.uri;
    EXPECT_EQ(answer.folder, std::nullopt);
    // The next round needs this one over: assigning to a joinable std::thread would terminate the
    // program, and with stop_ left true the new portal would quit without serving.
    stop_ = true;
    portal_.join();
    stop_ = false;
  }
}

TEST_F(DesktopPortalTest, NoPortalOrNoBusIsNotAsked) {
  EXPECT_FALSE(Ask(address_).asked) << "a bus without the portal";
  // Keeps a fallback lookup in the runtime folder from finding the real session bus of whoever
  // runs the test.
  const EnvironmentOverride runtime("XDG_RUNTIME_DIR", scratch_.path().string());
  EXPECT_FALSE(Ask("").asked) << "no bus named, none in the runtime folder";
}

}  // namespace
}  // namespace vpc::host
