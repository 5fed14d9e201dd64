# Every include points down the stack: a file may include its own folder's
# headers and those of the folders below it, never those above. The windows'
# library is itself a stack of sub-folders (widgets < commun < diagrammes <
# graphes < fenetres). Includes written with <...> count as well, and a path
# that climbs out of its folder ("../") is refused: it would hide the layer.
#   cmake -DRACINE=<source folder> -P couches.cmake
set(COUCHES platform core io render ui/widgets ui/commun ui/diagrammes ui/graphes ui/fenetres app)
list(LENGTH COUCHES nb_couches)
math(EXPR dernier "${nb_couches} - 1")

# The layer named by a path such as "ui/commun/x.h" or "core/x.h", or -1.
function(rang_du_chemin chemin sortie)
  set(rang -1)
  if(chemin MATCHES "^(ui/[a-z_]+)/")
    list(FIND COUCHES "${CMAKE_MATCH_1}" rang)
  elseif(chemin MATCHES "^([a-z_]+)/")
    list(FIND COUCHES "${CMAKE_MATCH_1}" rang)
  endif()
  set(${sortie} ${rang} PARENT_SCOPE)
endfunction()

set(fautes "")
foreach(rang RANGE 0 ${dernier})
  list(GET COUCHES ${rang} couche)
  file(GLOB_RECURSE fichiers ${RACINE}/${couche}/*.cpp ${RACINE}/${couche}/*.h)
  foreach(f IN LISTS fichiers)
    file(RELATIVE_PATH rel ${RACINE} ${f})
    file(STRINGS ${f} lignes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(l IN LISTS lignes)
      string(REGEX MATCH "[\"<]([^\">]+)[\">]" _ "${l}")
      set(inclus "${CMAKE_MATCH_1}")
      string(STRIP "${l}" l)
      if(inclus MATCHES "(^|/)\\.\\./")
        string(APPEND fautes "  ${rel}: ${l} (a path that climbs out of its folder)\n")
        continue()
      endif()
      rang_du_chemin("${inclus}" rang_inclus)
      if(rang_inclus GREATER rang)
        string(APPEND fautes "  ${rel}: ${l}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(fautes)
  string(REPLACE ";" " < " ordre "${COUCHES}")
  message(FATAL_ERROR "Includes pointing up the stack (${ordre}):\n${fautes}")
endif()
message(STATUS "Every include points down the stack.")
