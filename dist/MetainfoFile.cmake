# Writes the metainfo (dist/com.pizzacab.taxi.metainfo.xml.in) with the game's version, its
# homepage and its screenshots: the README's pictures (docs/*.png) as published on the web, since
# AppStream takes a screenshot only by a web address. An empty homepage leaves out its <url>; an
# empty screenshots address (the folder holding main-menu.png and the others) leaves out the
# screenshots. Included by dist/CMakeLists.txt, or run on its own to try other addresses:
#   cmake -DOUT=FILE -DVERSION=0.1.0 -DHOMEPAGE=URL -DSCREENSHOTS_URL=URL -P dist/MetainfoFile.cmake

# The pictures a software centre shows, first the one it leads with, each with its caption.
set(PIZZACAB_SCREENSHOTS
    "main-menu.png|The main menu: coins and XP in the header, the cab on its turntable"
    "free-roam.png|Free roam: the taxi rolls into a pick-up bay while the map turns with the car"
    "boarding.png|A passenger walks to the cab"
    "mission-call.png|A mission opens with a pizza-order call"
    "test-course.png|A driving-licence test: a lane of cones to the flag"
    "showroom.png|The showroom, where coins buy cars"
    "pause.png|Paused: resume, restart, go home or look up the controls"
    "level-complete.png|What a level paid, the run's time and the best"
    "best-card.png|A mission or test button shows the best time under its number"
    "ghost.png|The ghost of the best run drives beside the taxi"
    "settings.png|The settings: sound and music with their volume sliders, fullscreen, the ghost, the graphics level"
    "controls.png|The controls card: every driving action and the pause, rebound by a press")

function(pizzacab_write_metainfo template out version homepage screenshots_url)
  set(PROJECT_VERSION ${version})
  set(PIZZACAB_METAINFO_URL "")
  if(NOT homepage STREQUAL "")
    set(PIZZACAB_METAINFO_URL "  <url type=\"homepage\">${homepage}</url>\n")
  endif()
  set(PIZZACAB_METAINFO_SCREENSHOTS "")
  if(NOT screenshots_url STREQUAL "")
    string(REGEX REPLACE "/+$" "" base "${screenshots_url}")
    set(shots "  <screenshots>\n")
    set(kind " type=\"default\"")
    foreach(entry IN LISTS PIZZACAB_SCREENSHOTS)
      string(REPLACE "|" ";" parts "${entry}")
      list(GET parts 0 file)
      list(GET parts 1 caption)
      string(APPEND shots "    <screenshot${kind}>\n      <caption>${caption}</caption>\n"
                          "      <image>${base}/${file}</image>\n    </screenshot>\n")
      set(kind "")
    endforeach()
    string(APPEND shots "  </screenshots>\n")
    set(PIZZACAB_METAINFO_SCREENSHOTS "${shots}")
  endif()
  configure_file(${template} ${out} @ONLY)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  foreach(var OUT VERSION)
    if(NOT DEFINED ${var})
      message(FATAL_ERROR "MetainfoFile: ${var} is not set")
    endif()
  endforeach()
  pizzacab_write_metainfo(${CMAKE_CURRENT_LIST_DIR}/com.pizzacab.taxi.metainfo.xml.in "${OUT}" "${VERSION}"
                          "${HOMEPAGE}" "${SCREENSHOTS_URL}")
endif()
