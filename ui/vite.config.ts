/// <reference types="vitest/config" />
import { defineConfig } from 'vite'
import vue from '@vitejs/plugin-vue'

// Both windows load the same document from the host's custom scheme, so asset paths stay relative.
export default defineConfig({
  base: './',
  plugins: [vue()],
  // The panel's chunk carries the chart library (line and bar charts only); the island loads none of it.
  build: { outDir: 'dist', emptyOutDir: true, chunkSizeWarningLimit: 600 },
  test: {
    include: ['src/**/*.test.ts'],
    environment: 'node',
  },
})
