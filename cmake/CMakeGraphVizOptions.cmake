# What the target picture shows: the project's own libraries and programs and the links between
# them. System libraries, per-target files and the reverse graphs would only bury them.
set(GRAPHVIZ_GRAPH_NAME "Veltrix SoundEditor targets")
set(GRAPHVIZ_EXTERNAL_LIBS FALSE)
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
set(GRAPHVIZ_CUSTOM_TARGETS FALSE)
# Build tools (the icon renderer, the LV2 description generator) and the plugin framework's own
# drawing libraries are not part of what the programs are made of.
set(GRAPHVIZ_IGNORE_TARGETS "^veltrix_render_icon$;^lv2_ttl_generator$;^dgl-")
