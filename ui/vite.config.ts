/// <reference types="vitest/config" />
import { defineConfig } from 'vite'
import vue from '@vitejs/plugin-vue'
import VueI18nPlugin from '@intlify/unplugin-vue-i18n/vite'
import { fileURLToPath } from 'node:url'

// Both windows load the same document from the host's custom scheme, so asset paths stay relative.
export default defineConfig({
  base: './',
  // vue-i18n's build flags: composition API only, no devtools, no message compiler at run time.
  define: {
    __VUE_I18N_FULL_INSTALL__: false,
    __VUE_I18N_LEGACY_API__: false,
    __INTLIFY_PROD_DEVTOOLS__: false,
    __INTLIFY_DROP_MESSAGE_COMPILER__: true,
  },
  plugins: [
    vue(),
    // Texts are compiled at build time: the pages carry vue-i18n's runtime only, no message compiler.
    VueI18nPlugin({
      include: [fileURLToPath(new URL('./src/*/locales/*.json', import.meta.url))],
      runtimeOnly: true,
      dropMessageCompiler: true,
      compositionOnly: true,
      fullInstall: false,
      strictMessage: false,
    }),
  ],
  // The panel's chunk carries the chart library (line and bar charts only); the island loads none of it.
  build: { outDir: 'dist', emptyOutDir: true, chunkSizeWarningLimit: 600 },
  test: {
    include: ['src/**/*.test.ts'],
    environment: 'node',
  },
})
