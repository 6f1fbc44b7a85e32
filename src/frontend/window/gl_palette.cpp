// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/window/gl_palette.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <array>
#include <string_view>
#include <type_traits>
#include <utility>

namespace frontend {
namespace {

// OpenGL 2.0 as the shader path needs it, reached through SDL so that the
// program links no GL library of its own.
struct Gl {
  // decltype takes only the type of each declared GL function and never evaluates the name, so no
  // GL symbol has to be linked.
  decltype(&glGetError) get_error = nullptr;
  decltype(&glGenTextures) gen_textures = nullptr;
  decltype(&glDeleteTextures) delete_textures = nullptr;
  decltype(&glBindTexture) bind_texture = nullptr;
  decltype(&glTexParameteri) tex_parameteri = nullptr;
  decltype(&glTexImage2D) tex_image_2d = nullptr;
  decltype(&glTexSubImage2D) tex_sub_image_2d = nullptr;
  decltype(&glPixelStorei) pixel_storei = nullptr;
  decltype(&glViewport) viewport = nullptr;
  decltype(&glClearColor) clear_color = nullptr;
  decltype(&glClear) clear = nullptr;
  decltype(&glDrawArrays) draw_arrays = nullptr;
  PFNGLACTIVETEXTUREPROC active_texture = nullptr;
  PFNGLCREATESHADERPROC create_shader = nullptr;
  PFNGLSHADERSOURCEPROC shader_source = nullptr;
  PFNGLCOMPILESHADERPROC compile_shader = nullptr;
  PFNGLGETSHADERIVPROC get_shaderiv = nullptr;
  PFNGLGETSHADERINFOLOGPROC get_shader_info_log = nullptr;
  PFNGLDELETESHADERPROC delete_shader = nullptr;
  PFNGLCREATEPROGRAMPROC create_program = nullptr;
  PFNGLATTACHSHADERPROC attach_shader = nullptr;
  PFNGLBINDATTRIBLOCATIONPROC bind_attrib_location = nullptr;
  PFNGLLINKPROGRAMPROC link_program = nullptr;
  PFNGLGETPROGRAMIVPROC get_programiv = nullptr;
  PFNGLDELETEPROGRAMPROC delete_program = nullptr;
  PFNGLUSEPROGRAMPROC use_program = nullptr;
  PFNGLGETUNIFORMLOCATIONPROC get_uniform_location = nullptr;
  PFNGLUNIFORM1IPROC uniform_1i = nullptr;
  PFNGLUNIFORM1FPROC uniform_1f = nullptr;
  PFNGLUNIFORM2FPROC uniform_2f = nullptr;
  PFNGLVERTEXATTRIBPOINTERPROC vertex_attrib_pointer = nullptr;
  PFNGLENABLEVERTEXATTRIBARRAYPROC enable_vertex_attrib_array = nullptr;

  // False, naming the first function missing, when the context lacks one.
  bool Load(std::string& missing) {
    bool all = true;
    const auto load = [&](auto& function, const char* name) {
      // The generic parameter is a reference, so the reference is stripped to get the pointer type
      // that SDL's untyped address is cast to.
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
          SDL_GL_GetProcAddress(name));
      // Loading goes on after a miss, but `all` is false by then, so the first missing name is
      // kept.
      if (function == nullptr && all) {
        missing = name;
        all = false;
      }
    };
    load(get_error, "glGetError");
    load(gen_textures, "glGenTextures");
    load(delete_textures, "glDeleteTextures");
    load(bind_texture, "glBindTexture");
    load(tex_parameteri, "glTexParameteri");
    load(tex_image_2d, "glTexImage2D");
    load(tex_sub_image_2d, "glTexSubImage2D");
    load(pixel_storei, "glPixelStorei");
    load(viewport, "glViewport");
    load(clear_color, "glClearColor");
    load(clear, "glClear");
    load(draw_arrays, "glDrawArrays");
    load(active_texture, "glActiveTexture");
    load(create_shader, "glCreateShader");
    load(shader_source, "glShaderSource");
    load(compile_shader, "glCompileShader");
    load(get_shaderiv, "glGetShaderiv");
    load(get_shader_info_log, "glGetShaderInfoLog");
    load(delete_shader, "glDeleteShader");
    load(create_program, "glCreateProgram");
    load(attach_shader, "glAttachShader");
    load(bind_attrib_location, "glBindAttribLocation");
    load(link_program, "glLinkProgram");
    load(get_programiv, "glGetProgramiv");
    load(delete_program, "glDeleteProgram");
    load(use_program, "glUseProgram");
    load(get_uniform_location, "glGetUniformLocation");
    load(uniform_1i, "glUniform1i");
    load(uniform_1f, "glUniform1f");
    load(uniform_2f, "glUniform2f");
    load(vertex_attrib_pointer, "glVertexAttribPointer");
    load(enable_vertex_attrib_array, "glEnableVertexAttribArray");
    return all;
  }
};

// Turns corners in 0..1 into clip space -1..1 and flips y for the picture, whose first row is the
// top one: corner (0, 1) lands at (-1, 1), top left, and reads from where = (0, 0).
constexpr const char* kVertexShader = R"(#version 110
attribute vec2 corner;
varying vec2 where;
void main() {
  where = vec2(corner.x, 1.0 - corner.y);
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The sharp scale of the window's other paths: each pixel repeated `factor`
// times, then the result sampled linearly at the target's pixel centres.
// The palette is applied to each of the four neighbours before they blend.
constexpr const char* kFragmentShader = R"(#version 110
uniform sampler2D picture;
uniform sampler2D palette;
uniform vec2 size;
uniform vec2 factor;
uniform float indexed;
varying vec2 where;
vec3 at(vec2 pixel) {
  vec4 texel = texture2D(picture, (pixel + 0.5) / size);
  if (indexed > 0.5) return texture2D(palette, vec2((texel.r * 255.0 + 0.5) / 256.0, 0.5)).rgb;
  return texel.rgb;
}
void main() {
  vec2 enlarged = where * size * factor - 0.5;
  vec2 left = floor(enlarged);
  vec2 weight = enlarged - left;
  vec2 a = clamp(floor((left + 0.5) / factor), vec2(0.0), size - 1.0);
  vec2 b = clamp(floor((left + 1.5) / factor), vec2(0.0), size - 1.0);
  vec3 top = mix(at(a), at(vec2(b.x, a.y)), weight.x);
  vec3 bottom = mix(at(vec2(a.x, b.y)), at(b), weight.x);
  gl_FragColor = vec4(mix(top, bottom, weight.y), 1.0);
}
)";

constexpr GLuint kCornerAttribute = 0;
// In triangle strip order: bottom left, bottom right, top left, top right. The array has static
// storage because the context keeps a pointer to it.
constexpr std::array<GLfloat, 8> kCorners = {0, 0, 1, 0, 0, 1, 1, 1};

}  // namespace

// Owns the context and the GL objects made in it, but not the window. It also remembers what the
// textures hold, so that Present can leave out uploads.
struct GlPalette::State {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  Gl gl;
  GLuint program = 0;
  GLuint picture = 0;
  GLuint palette = 0;
  GLint size_at = -1;
  GLint factor_at = -1;
  GLint indexed_at = -1;
  // What the picture texture holds.
  Size shown_mode;
  bool shown_indexed = false;
  // What the palette texture holds.
  std::array<uint8_t, 768> shown_palette{};
  // shown_palette starts as all zeros, so without this flag a first palette that is all black
  // would seem to be uploaded already.
  bool palette_shown = false;
  bool on_the_cpu = false;

  void MakeCurrent() const;

  // Also cleans up after an Open that failed half way: names still 0 are skipped, so no function
  // pointer is called that Load did not find. The context must be current for the deletions and
  // goes last.
  ~State() {
    if (context == nullptr) return;
    MakeCurrent();
    if (program != 0) gl.delete_program(program);
    if (picture != 0) gl.delete_textures(1, &picture);
    if (palette != 0) gl.delete_textures(1, &palette);
    SDL_GL_DeleteContext(context);
  }

  // Returns the shader, or 0 with `error` set and the shader deleted. The driver's log is cut to
  // the 512 bytes of the buffer.
  GLuint Compile(GLenum kind, const char* source, std::string& error) const {
    const GLuint shader = gl.create_shader(kind);
    gl.shader_source(shader, 1, &source, nullptr);
    gl.compile_shader(shader);
    GLint compiled = GL_FALSE;
    gl.get_shaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE) return shader;
    std::array<char, 512> log{};
    gl.get_shader_info_log(shader, GLsizei(log.size()), nullptr, log.data());
    error = std::string("the palette shader does not compile: ") + log.data();
    gl.delete_shader(shader);
    return 0;
  }

  // Needs the context current and the functions loaded. On failure, what was already stored in the
  // state stays there for the destructor to release.
  bool Build(std::string& error) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader, error);
    if (vertex == 0) return false;
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShader, error);
    if (fragment == 0) {
      gl.delete_shader(vertex);
      return false;
    }
    program = gl.create_program();
    gl.attach_shader(program, vertex);
    gl.attach_shader(program, fragment);
    // A bound attribute location takes effect only at the next link, so this must come before
    // link_program.
    gl.bind_attrib_location(program, kCornerAttribute, "corner");
    gl.link_program(program);
    // The program still holds both shaders, so this only marks them; they go when the program is
    // deleted.
    gl.delete_shader(vertex);
    gl.delete_shader(fragment);
    GLint linked = GL_FALSE;
    gl.get_programiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
      error = "the palette shader does not link";
      return false;
    }
    // Uniforms are set on the program in use. It stays in use from here on: Present sets uniforms
    // and draws without choosing it again.
    gl.use_program(program);
    // A sampler uniform takes the number of a texture unit, not a texture's name: unit 0 is the
    // picture and unit 1 the palette, matching the units given to `make` below.
    gl.uniform_1i(gl.get_uniform_location(program, "picture"), 0);
    gl.uniform_1i(gl.get_uniform_location(program, "palette"), 1);
    size_at = gl.get_uniform_location(program, "size");
    factor_at = gl.get_uniform_location(program, "factor");
    indexed_at = gl.get_uniform_location(program, "indexed");
    // No vertex buffer is bound, so this is an address in the program's own memory, read again at
    // each draw.
    gl.vertex_attrib_pointer(kCornerAttribute, 2, GL_FLOAT, GL_FALSE, 0, kCorners.data());
    gl.enable_vertex_attrib_array(kCornerAttribute);

    // Both textures are read texel by texel: the shader blends itself.
    const auto make = [&](GLuint& texture, GLenum unit) {
      gl.gen_textures(1, &texture);
      gl.active_texture(unit);
      gl.bind_texture(GL_TEXTURE_2D, texture);
      // The default minifying filter expects mipmaps, which are never made here, and the texture
      // would count as incomplete. Linear filtering would blend neighbouring palette indices into
      // an unrelated one.
      gl.tex_parameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      gl.tex_parameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      gl.tex_parameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      gl.tex_parameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    };
    make(palette, GL_TEXTURE1);
    // Only reserves the 256x1 storage; Present fills it before the first indexed picture is drawn.
    // It works on the palette because `make` has just left that texture bound on the active unit.
    gl.tex_image_2d(GL_TEXTURE_2D, 0, GL_RGB, 256, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    make(picture, GL_TEXTURE0);
    // Rows are packed without padding. With the default alignment of 4, an RGB row of 322 pixels,
    // 966 bytes, would be read as 968 and each later row would slip.
    gl.pixel_storei(GL_UNPACK_ALIGNMENT, 1);
    // The error flag stays set until it is read, so this one check also catches errors from the
    // calls before it.
    if (gl.get_error() != GL_NO_ERROR) {
      error = "the palette textures could not be made";
      return false;
    }
    return true;
  }
};

// Needs a current context on the calling thread. Looks for the names of known software renderers
// inside the GL_RENDERER string; a missing string or an unknown name counts as a graphics card.
bool CpuCarriesOutOpenGl() {
  const auto get_string =
      reinterpret_cast<decltype(&glGetString)>(SDL_GL_GetProcAddress("glGetString"));
  const GLubyte* text = get_string != nullptr ? get_string(GL_RENDERER) : nullptr;
  if (text == nullptr) return false;
  const std::string_view renderer = reinterpret_cast<const char*>(text);
  for (const std::string_view cpu :
       {"llvmpipe", "softpipe", "Software Rasterizer", "GDI Generic"}) {
    if (renderer.find(cpu) != std::string_view::npos) return true;
  }
  return false;
}

// The steps build on each other: the functions are looked up in the new context, and Build calls
// through them. Each early return destroys the state, which releases whatever was made so far.
std::unique_ptr<GlPalette> GlPalette::Open(SDL_Window* window, std::string& error) {
  auto state = std::make_unique<State>();
  state->window = window;
  state->context = SDL_GL_CreateContext(window);
  if (state->context == nullptr) {
    error = SDL_GetError();
    return nullptr;
  }
  // No vsync: a presented frame must never hold the program up.
  SDL_GL_SetSwapInterval(0);
  std::string missing;
  if (!state->gl.Load(missing)) {
    error = "OpenGL has no " + missing;
    return nullptr;
  }
  if (!state->Build(error)) return nullptr;
  // Asked now, while the context is current, and stored, so that RasterisedOnTheCpu can answer
  // later without one.
  state->on_the_cpu = CpuCarriesOutOpenGl();
  // The constructor is private, which std::make_unique could not reach.
  auto palette = std::unique_ptr<GlPalette>(new GlPalette(std::move(state)));
  palette->ShowBlack();
  // The window may be opened on a helper thread (frontend/deferred_window.h):
  // the context is let go here and taken by whichever thread draws.
  SDL_GL_MakeCurrent(window, nullptr);
  return palette;
}

GlPalette::GlPalette(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Defaulted here and not in the header, because deleting the state needs the complete State type.
GlPalette::~GlPalette() = default;

bool GlPalette::RasterisedOnTheCpu() const {
  return state_->on_the_cpu;
}

// A context is current per thread, so the first call on a new drawing thread takes it over and
// later calls there skip the switch. It can be current on only one thread at a time.
void GlPalette::State::MakeCurrent() const {
  if (SDL_GL_GetCurrentContext() != context) SDL_GL_MakeCurrent(window, context);
}

void GlPalette::ShowBlack() {
  state_->MakeCurrent();
  const Gl& gl = state_->gl;
  gl.clear_color(0, 0, 0, 1);
  gl.clear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(state_->window);
}

// Uploads what changed, then always clears, draws and swaps, so a call with nothing new still
// repaints the window, for example at a new size.
void GlPalette::Present(const vpc::ScreenImage& image, bool pixels_changed,
                        const ScalingOptions& scaling) {
  State& state = *state_;
  state.MakeCurrent();
  const Gl& gl = state.gl;
  const Size mode{image.width, image.height};
  // GL_LUMINANCE repeats the index byte in red, green and blue, and the shader reads red. Index
  // 200 arrives as 200/255, becomes 200.5/256 and so hits the centre of palette texel 200.
  const GLenum format = image.indexed ? GL_LUMINANCE : GL_RGB;
  // A new size or format needs new texture storage, so the whole picture goes up here even when
  // `pixels_changed` is false.
  if (mode != state.shown_mode || image.indexed != state.shown_indexed) {
    gl.active_texture(GL_TEXTURE0);
    gl.tex_image_2d(GL_TEXTURE_2D, 0, GLint(format), mode.width, mode.height, 0, format,
                    GL_UNSIGNED_BYTE, image.pixels.data());
    state.shown_mode = mode;
    state.shown_indexed = image.indexed;
  } else if (pixels_changed) {
    // Uploads go to the texture bound on the active unit, and the palette upload below may have
    // left unit 1 active.
    gl.active_texture(GL_TEXTURE0);
    gl.tex_sub_image_2d(GL_TEXTURE_2D, 0, 0, 0, mode.width, mode.height, format, GL_UNSIGNED_BYTE,
                        image.pixels.data());
  }
  // Compared by value, so the caller need not report palette changes. A picture that is not
  // indexed leaves the stored palette as it is, still valid for the next indexed one.
  if (image.indexed && (!state.palette_shown || image.palette != state.shown_palette)) {
    state.shown_palette = image.palette;
    state.palette_shown = true;
    gl.active_texture(GL_TEXTURE1);
    gl.tex_sub_image_2d(GL_TEXTURE_2D, 0, 0, 0, 256, 1, GL_RGB, GL_UNSIGNED_BYTE,
                        image.palette.data());
  }

  Size drawable;
  // The size in pixels, which on a high-density display can be larger than the window's size in
  // screen coordinates.
  SDL_GL_GetDrawableSize(state.window, &drawable.width, &drawable.height);
  const Rect placed = PlaceScreen(mode, drawable, scaling);
  const Size factors = PreScaleFactors(mode, {placed.width, placed.height}, {});
  gl.viewport(0, 0, drawable.width, drawable.height);
  gl.clear_color(0, 0, 0, 1);
  // Clearing is not limited by the viewport, so it blackens the bars around the picture too. It is
  // needed each frame because the back buffer's content is undefined after a swap.
  gl.clear(GL_COLOR_BUFFER_BIT);
  // OpenGL counts rows from the bottom.
  gl.viewport(placed.x, drawable.height - placed.y - placed.height, placed.width, placed.height);
  gl.uniform_2f(state.size_at, GLfloat(mode.width), GLfloat(mode.height));
  // With a width of 320 and a factor of 3, where.x = 0.5 gives 479.5 on the enlarged picture: left
  // 479 and weight 0.5, so columns 159 and 160 blend evenly. Away from such borders both
  // neighbours are the same column and the colour stays sharp.
  gl.uniform_2f(state.factor_at, GLfloat(factors.width), GLfloat(factors.height));
  gl.uniform_1f(state.indexed_at, image.indexed ? 1.0F : 0.0F);
  // The four corners fill the viewport set last, which is the picture's place and not the whole
  // window.
  gl.draw_arrays(GL_TRIANGLE_STRIP, 0, 4);
  SDL_GL_SwapWindow(state.window);
}

}  // namespace frontend
